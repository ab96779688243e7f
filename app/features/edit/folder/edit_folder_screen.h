#pragma once

#include "core/domain/model/qv_folder.h"
#include "features/edit/context/object_editor_dependencies.h"
#include "features/edit/folder/edit_folder_bloc.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class EditFolderBody;

// The folder editor's content: creates the editor's `EditFolderBloc` and shows `EditFolderBody`;
// the holder goes with the content (after a save that was asked for has run).
class EditFolderScreen : public QWidget
{
    Q_OBJECT

public:
    EditFolderScreen(ObjectEditorDependencies services, std::optional<QVFolder> folder,
                     std::optional<QVFolder> parentFolder, bool isFavorite, EditFolderBloc::OnSaved onSaved,
                     bool showMemo, QWidget *parent = nullptr);
    ~EditFolderScreen() override;

    EditFolderBloc *bloc() const { return m_bloc; }
    EditFolderBody *body() const { return m_body; }

private:
    QPointer<EditFolderBloc> m_bloc;
    EditFolderBody *m_body;
};
