#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/presentation/bloc/bloc.h"
#include "features/popup/object_selection/desktop_object_selection_state.h"
#include "features/shared/popup/object_selection_options.h"

class GetContextSelectionDataUseCase;
class GetFileFolderSelectionDataUseCase;
class GetFolderSelectionDataUseCase;
class GetProjectSelectionDataUseCase;

// The state holder of one opened object picker. In direct-edit mode each toggle is one
// transaction on the edited object: its contexts (a task or project in the context picker, at most
// one priority and one colour context) or its parent (every other case, also a context's parent in
// the context picker). Toggles are handled one after the other, so quick ones all land.
class DesktopObjectSelectionBloc : public Bloc<DesktopObjectSelectionEvent, DesktopObjectSelectionState>
{
    Q_OBJECT

public:
    DesktopObjectSelectionBloc(ObjectCommandDependencies services, SelectionType type,
                               ObjectSelectionOptions options, QObject *parent = nullptr);
    ~DesktopObjectSelectionBloc() override;

    SelectionType selectionType() const { return m_type; }
    bool useMultiSelection() const { return m_multiSelection; }
    // Whether toggles change the edited object's contexts (else its parent).
    bool editsContexts() const;
    // The filter in force: the caller's, or the edited folder, context or attachment folder itself.
    const std::optional<QString> &filterUuid() const { return m_filterUuid; }

    // Whether `uuid` names a colour or a priority context (at most one of each per object).
    static bool isColorContext(const QString &uuid);
    static bool isPriorityContext(const QString &uuid);
    // `list` with `uuid` toggled under the one-colour, one-priority rule.
    static QStringList toggledContexts(QStringList list, const QString &uuid);

Q_SIGNALS:
    // A toggle has been handled: `succeeded` is false when it failed (a direct edit that could not
    // be written).
    void toggleHandled(bool succeeded);

protected:
    QCoro::Task<> onEvent(DesktopObjectSelectionEvent event) override;

private:
    QCoro::Task<> requestData();
    QCoro::Task<> searchTextChanged(QString text);
    // False when a direct edit finds its object gone.
    QCoro::Task<bool> toggleSelection(SelectionListItem item);
    QCoro::Task<SelectionTree> buildTree();
    // The nodes of `view` of the uuids, made with their branches.
    static QList<SelectionNodePtr> nodesOf(SelectionViewTree *view, const QStringList &uuids);

    GetContextSelectionDataUseCase &contextSelection();
    GetFolderSelectionDataUseCase &folderSelection();
    GetProjectSelectionDataUseCase &projectSelection();
    GetFileFolderSelectionDataUseCase &fileFolderSelection();

    ObjectCommandDependencies m_services;
    SelectionType m_type;
    ObjectSelectionOptions m_options;
    std::optional<QString> m_filterUuid;
    bool m_multiSelection = false;
    bool m_filterContextFamilies = false;
    QStringList m_selectedUuids;

    std::unique_ptr<GetContextSelectionDataUseCase> m_contextSelection;
    std::unique_ptr<GetFolderSelectionDataUseCase> m_folderSelection;
    std::unique_ptr<GetProjectSelectionDataUseCase> m_projectSelection;
    std::unique_ptr<GetFileFolderSelectionDataUseCase> m_fileFolderSelection;
};
