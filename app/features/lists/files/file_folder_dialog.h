#pragma once

#include "features/lists/files/file_folder_dialog_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class EditPageScaffold;
class FileFolderBloc;
class ObjectItem;
class QVBoxLayout;
class RoundedTextEditor;
struct FileFolderState;

// The file-folder dialog: the editor page titled "file_folder.new" or "edit_title", the name field,
// the parent-folder row, the "file_folder.pick_files" button and one row per attachment with a
// remove action. Ctrl+S and the save button save (an empty name shows the empty-title error and
// the dialog stays); Escape and the cancel button close without saving. The dialog owns its state
// holder, which finishes a save after the dialog has closed.
class FileFolderDialog : public QWidget
{
    Q_OBJECT

public:
    FileFolderDialog(FileFolderBloc *bloc, FileFolderDialogDependencies services, QWidget *parent = nullptr);
    ~FileFolderDialog() override;

    FileFolderBloc *bloc() const { return m_bloc; }
    EditPageScaffold *page() const { return m_page; }
    RoundedTextEditor *nameField() const { return m_name; }
    ObjectItem *parentRow() const { return m_parentRow; }
    QWidget *addFilesButton() const { return m_addFiles; }
    QList<QWidget *> fileRows() const;

    // As Ctrl+S.
    void requestSave();

private:
    void render(const FileFolderState &state);
    void openParentPicker();
    void openFilePicker();
    static QCoro::Task<> pickParent(QPointer<FileFolderDialog> self);
    static QCoro::Task<> pickFiles(QPointer<FileFolderDialog> self);
    static QCoro::Task<> saveOrComplain(QPointer<FileFolderDialog> self);

    FileFolderBloc *m_bloc;
    FileFolderDialogDependencies m_services;
    EditPageScaffold *m_page;
    RoundedTextEditor *m_name;
    ObjectItem *m_parentRow;
    QWidget *m_addFiles;
    QWidget *m_fileList;
    QVBoxLayout *m_fileLayout;
    QStringList m_shownUuids;
    bool m_saveRequested = false;
};

// Opens the dialog as a modal sheet over `context` for a new folder (inside `parentFolderUuid`) or
// for the folder `editFolderUuid`, and completes when it closes. Fails with NoFolderKindException
// for the list type `all`.
QCoro::Task<> showFileFolderPopup(QWidget *context, ResourceListType listType,
                                  FileFolderDialogDependencies services,
                                  std::optional<QString> editFolderUuid = std::nullopt,
                                  std::optional<QString> parentFolderUuid = std::nullopt);
