#pragma once

#include "features/inspector_view/domain/model/inspector_item_data.h"
#include "features/inspector_view/presentation/inspector_view_dependencies.h"

#include <QtWidgets/QFrame>

#include <optional>

class InspectorViewBloc;
class IVTimerSection;
class QScrollArea;
class QVBoxLayout;
class QVObject;
class TimerPageStack;
struct InspectorViewState;

// The inspector pane: what the inspected project, folder or context holds, its actions and its time
// cards, in one scrolling column on a page stack of its own (the timings list opens on it and
// leaves the window's route alone). It follows the navigation location into its state holder and
// re-renders in place: the sections above the time cards are rebuilt only when their data changed,
// and the time cards keep their state holders while their object stays.
class InspectorView : public QFrame
{
    Q_OBJECT

public:
    // The pane does not own `bloc`.
    InspectorView(InspectorViewBloc *bloc, InspectorViewDependencies services, QWidget *parent = nullptr);
    ~InspectorView() override;

    // At least 300, at most a quarter of the window.
    static int widthFor(int windowWidth);
    // The uuid the pane selects for a location: the built-in "priority" and "no_context" for
    // their routes, else the location's object uuid.
    static std::optional<QString> selectionOf(const QString &location);

    InspectorViewBloc *bloc() const { return m_bloc; }
    TimerPageStack *pages() const { return m_pages; }
    // The scrolling content; hidden while the pane is empty.
    QWidget *content() const { return m_body; }
    IVTimerSection *ownTimerSection() const { return m_ownTimer; }
    IVTimerSection *runningTimerSection() const { return m_runningTimer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render(const InspectorViewState &state);
    void rebuildSections(const InspectorItemData &item);
    void syncTimerSections(const InspectorItemData &item, const std::shared_ptr<const QVObject> &child);
    void clear();
    void onLocation(const QString &location);
    void showRefusal(const CancelledObjectInfo &info, QVObjectType type);
    bool isInspectedCancelled() const;

    InspectorViewBloc *m_bloc;
    InspectorViewDependencies m_services;
    TimerPageStack *m_pages;
    QScrollArea *m_scroll;
    QWidget *m_body;
    QVBoxLayout *m_column;
    QWidget *m_sections = nullptr;
    QWidget *m_buttons = nullptr;
    IVTimerSection *m_ownTimer = nullptr;
    IVTimerSection *m_runningTimer = nullptr;
    std::optional<InspectorItemData> m_shownItem;
    QString m_location;
    quint64 m_lastRefusalId = 0;
};
