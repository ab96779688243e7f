#pragma once

#include "features/edit/project/project_editor_dependencies.h"
#include "features/shared/edit/scroll_tab_view.h"

#include <QtCore/QPointer>

class DateDisplayItem;
class EditProjectBloc;
class ObjectItem;
class RoundedTextEditor;
class StatusSwitcher;
class TitledContainer;
struct EditProjectState;

// The general tab of the project editor: the name, the folder row (the picker's no-folder row and
// no folder both show "no_folder_title"), the start and end dates and the status.
class ProjectMainTabView : public ScrollTabView
{
    Q_OBJECT

public:
    ProjectMainTabView(EditProjectBloc *bloc, ProjectEditorDependencies services, QWidget *parent = nullptr);

    RoundedTextEditor *nameEditor() const { return m_name; }
    ObjectItem *folderRow() const { return m_folder; }
    DateDisplayItem *startDateRow() const { return m_start; }
    DateDisplayItem *endDateRow() const { return m_end; }
    StatusSwitcher *statusSwitcher() const { return m_status; }

    // The text a date row shows for a date, in the device's patterns.
    static std::optional<QString> dateText(const std::optional<QDateTime> &date,
                                           const DeviceSettings &settings);

private:
    static QCoro::Task<> pickFolder(QPointer<ProjectMainTabView> self);
    static QCoro::Task<> pickDate(QPointer<ProjectMainTabView> self, bool start);
    void render(const EditProjectState &state);
    void releaseFocus();

    QPointer<EditProjectBloc> m_bloc;
    ProjectEditorDependencies m_services;
    RoundedTextEditor *m_name;
    ObjectItem *m_folder;
    DateDisplayItem *m_start;
    DateDisplayItem *m_end;
    StatusSwitcher *m_status;
    TitledContainer *m_statusBox;
    QString m_shownFolderUuid;
};
