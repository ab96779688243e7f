#pragma once

#include "core/domain/model/qv_context.h"
#include "features/edit/context/edit_context_bloc.h"
#include "features/edit/context/object_editor_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class EditContextBody;

// The context editor's content: creates the editor's `EditContextBloc` and shows `EditContextBody`;
// the holder goes with the content (after a save that was asked for has run).
class EditContextScreen : public QWidget
{
    Q_OBJECT

public:
    EditContextScreen(ObjectEditorDependencies services, std::optional<QVContext> context,
                      std::optional<QVContext> parentContext, bool isFavorite,
                      EditContextBloc::OnSaved onSaved, bool showMemo, QWidget *parent = nullptr);
    ~EditContextScreen() override;

    EditContextBloc *bloc() const { return m_bloc; }
    EditContextBody *body() const { return m_body; }

private:
    QPointer<EditContextBloc> m_bloc;
    EditContextBody *m_body;
};
