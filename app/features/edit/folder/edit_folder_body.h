#pragma once

#include "features/edit/context/object_editor_dependencies.h"
#include "features/shared/edit/edit_object_body.h"

#include <QtCore/QPointer>

class EditFolderBloc;
struct EditFolderState;

// The folder editor: "new_folder_title" or "edit_title" over the general tab (name, parent folder,
// favourite) and the memo tab. The parent row opens the folder picker without the edited folder and
// what lies below it; the picker's no-folder answer shows the placeholder.
class EditFolderBody : public EditObjectBody
{
    Q_OBJECT

public:
    EditFolderBody(EditFolderBloc *bloc, ObjectSelectionDialog pickObject, QWidget *parent = nullptr);

protected:
    void parentTapped(ObjectItem *row) override;

private:
    static QCoro::Task<> pickParent(QPointer<EditFolderBody> self, QPointer<QWidget> anchor);
    void render(const EditFolderState &state);

    QPointer<EditFolderBloc> m_bloc;
    ObjectSelectionDialog m_pickObject;
    QString m_shownParentUuid;
};
