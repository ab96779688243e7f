#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/bloc.h"
#include "features/inspector_view/domain/inspector_dependencies.h"
#include "features/inspector_view/domain/model/inspector_type.h"
#include "features/inspector_view/presentation/bloc/inspector_view_event.h"
#include "features/inspector_view/presentation/bloc/inspector_view_state.h"

#include <memory>
#include <optional>

class QVObject;

// The state holder of the inspector pane: loads the inspected project, folder or context with its
// parent's title and the object below it whose timing runs, and carries out its status changes.
//
// It re-reads on every data-change broadcast (all broadcasts of one turn of the event loop give one
// read, and a read still waiting behind a newer one is dropped), on every selection change and
// whenever its owner adds `IVRequestDataEvent`.
class InspectorViewBloc : public Bloc<InspectorViewEvent, InspectorViewState>
{
    Q_OBJECT

public:
    InspectorViewBloc(InspectorDependencies services, std::optional<QString> uuid, InspectorType type,
                      QObject *parent = nullptr);
    ~InspectorViewBloc() override;

    // Stops listening to the broadcasts, then closes the holder.
    void close();

    InspectorType type() const { return m_type; }
    const std::optional<QString> &uuid() const { return m_uuid; }
    // How many item reads ran so far.
    int loadCount() const { return m_loadCount; }

protected:
    QCoro::Task<> onEvent(InspectorViewEvent event) override;

private:
    void onDataChange();
    QCoro::Task<> requestData();
    QCoro::Task<std::optional<InspectorItemData>> getInspectorData(QString uuid);
    QCoro::Task<std::shared_ptr<const QVObject>> activeTimingChild(QString inspectedUuid);
    QCoro::Task<std::shared_ptr<const QVObject>> loadObject(QVObjectType type, QString uuid);
    QCoro::Task<QStringList> ancestorUuids(const QVObject &object);
    QCoro::Task<QHash<QString, QStringList>> breadcrumbs(QVObjectType type, QStringList uuids);
    QCoro::Task<> updateObjectStatus(QVObjectStatus status);
    QCoro::Task<> activateObject();
    QCoro::Task<> toggleCompletion(IVToggleCompletionEvent event);
    // The object type of the status changes: folder or project; contexts have no status.
    QVObjectType statusObjectType() const;

    InspectorDependencies m_services;
    std::optional<QString> m_uuid;
    InspectorType m_type;
    QMetaObject::Connection m_listening;
    bool m_reloadPending = false;
    int m_loadCount = 0;
};
