#pragma once

#include "features/edit/project/project_editor_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class EditDialogScaffold;
class EditProjectBloc;
class MemoTabView;
class ProjectMainTabView;
class ProjectMetaTabView;

// The project editor: "new_project_title" or "edit_project_title" over the general, metadata and
// memo tabs, and the editors' closing rules:
// - the save step (save button, Ctrl+S) saves a titled project once and closes the panel when it
//   is stored (after a conversion the new project's page opens then); a save that the database
//   refused (a full disk, a file that may not be written) leaves the editor open with everything in
//   it, to be saved again; with a blank title it shows the empty-title error and stays;
// - Escape and the cancel button close without saving;
// - any other close of the panel (another panel replacing it, the window going away) saves a
//   titled project silently and closes without a message otherwise.
class EditProjectBody : public QWidget
{
    Q_OBJECT

public:
    EditProjectBody(EditProjectBloc *bloc, ProjectEditorDependencies services, QWidget *parent = nullptr);
    ~EditProjectBody() override;

    EditDialogScaffold *frame() const { return m_frame; }
    ProjectMainTabView *mainTab() const { return m_main; }
    ProjectMetaTabView *metaTab() const { return m_meta; }
    MemoTabView *memoTab() const { return m_memo; }
    bool hasSaved() const { return m_saved; }

private:
    static QCoro::Task<> saveStep(QPointer<EditProjectBody> self);
    // Raises the save when the title is not blank; whether it did.
    bool saveProject();
    bool titled() const;
    void saveEnded(bool keepEditing);

    QPointer<EditProjectBloc> m_bloc;
    EditDialogScaffold *m_frame = nullptr;
    ProjectMainTabView *m_main = nullptr;
    ProjectMetaTabView *m_meta = nullptr;
    MemoTabView *m_memo = nullptr;
    bool m_saved = false;
    QString m_openAfterSave; // the uuid of a project made from a task, opened once it is stored
};
