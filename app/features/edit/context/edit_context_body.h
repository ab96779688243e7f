#pragma once

#include "features/edit/context/object_editor_dependencies.h"
#include "features/shared/edit/edit_object_body.h"

#include <QtCore/QPointer>

class EditContextBloc;
struct EditContextState;

// The context editor: "new_context_title" or "edit_context_title" over the general tab (name,
// parent context, favourite) and the memo tab. The parent row is absent for the system contexts;
// for the parent "color" it opens nothing, otherwise it opens the context picker without the
// edited context and what lies below it.
class EditContextBody : public EditObjectBody
{
    Q_OBJECT

public:
    EditContextBody(EditContextBloc *bloc, ObjectSelectionDialog pickObject, QWidget *parent = nullptr);

protected:
    void parentTapped(ObjectItem *row) override;

private:
    static QCoro::Task<> pickParent(QPointer<EditContextBody> self, QPointer<QWidget> anchor);
    void render(const EditContextState &state);

    QPointer<EditContextBloc> m_bloc;
    ObjectSelectionDialog m_pickObject;
    QString m_shownParentUuid;
};
