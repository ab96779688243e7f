#pragma once

#include "features/edit/task/show_task_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class EditDialogScaffold;
class EditTaskBloc;
class EditTaskState;
class TaskChecklistsTabView;
class TaskMainTabView;
class TaskMetaTabView;
class TaskResourcesTabView;

// The task editor: "new_task_title" or "edit_task_title" over the general, metadata, checklist and
// files tabs, wired to the editor's state holder both ways. Ctrl+S anywhere in it saves; files
// dropped on it are attached (the border shows the accent colour while files are dragged over it).
//
// Closing:
// - the save button and Ctrl+S save a titled task once and close the panel when the save has
//   ended; a save that the database refused (a full disk, a file that may not be written) leaves
//   the editor open with everything in it, to be saved again; a blank title shows the empty-title
//   error and the editor stays;
// - Escape and the cancel button close without saving;
// - any other close of the panel (another panel replacing it, the application quitting) saves a
//   titled task silently and closes without a message otherwise.
class EditTaskBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dropBorderWidth = 2;
    static constexpr qreal cornerRadius = 24;

    EditTaskBody(EditTaskBloc *bloc, TaskDialogDependencies services, QWidget *parent = nullptr);
    ~EditTaskBody() override;

    EditDialogScaffold *frame() const { return m_frame; }
    TaskMainTabView *mainTab() const { return m_main; }
    TaskMetaTabView *metaTab() const { return m_meta; }
    TaskChecklistsTabView *checklistTab() const { return m_checklists; }
    TaskResourcesTabView *resourcesTab() const { return m_resources; }
    bool isDragOver() const { return m_dragOver; }
    bool hasSaved() const { return m_saved; }

    // Asks the holder to save a titled task, which closes the editor once it has been stored; with a
    // blank title shows the empty-title error when `showError`. Whether the save was asked for.
    static QCoro::Task<bool> saveTask(QPointer<EditTaskBody> self, bool showError = true);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool titled() const;
    // Raises the holder's save once; false for a blank title.
    bool saveOnce();
    void render(const EditTaskState &state);
    void setDragOver(bool dragOver);
    QList<ResourceFileContainer> currentRows(ResourceListType type) const;
    void connectTabs();

    QPointer<EditTaskBloc> m_bloc;
    TaskDialogDependencies m_services;
    EditDialogScaffold *m_frame = nullptr;
    TaskMainTabView *m_main = nullptr;
    TaskMetaTabView *m_meta = nullptr;
    TaskChecklistsTabView *m_checklists = nullptr;
    TaskResourcesTabView *m_resources = nullptr;
    bool m_dragOver = false;
    bool m_saved = false;
    bool m_shown = false;
    QStringList m_toldUnreadable;
};
