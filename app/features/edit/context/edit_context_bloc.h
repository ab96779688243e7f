#pragma once

#include "core/domain/model/qv_context.h"
#include "core/presentation/bloc/bloc.h"
#include "features/edit/context/edit_context_state.h"
#include "features/edit/context/object_editor_services.h"
#include "features/edit/context/save_context_use_case.h"

#include <functional>
#include <memory>
#include <optional>

// The state holder of the context editor: keeps what the user edits and writes it on `save`, once.
// A save asked for runs to its end although the editor closes at the same moment: the editor hands
// the holder over with `release`, and it deletes itself after its last event.
class EditContextBloc : public Bloc<EditContextEvent, EditContextState>
{
    Q_OBJECT

public:
    using OnSaved = std::function<void(const QVContext &)>;

    EditContextBloc(ObjectEditorServices services, std::optional<QVContext> context,
                    std::optional<QVContext> parentContext, bool isFavorite, OnSaved onSaved, bool showMemo,
                    QObject *parent = nullptr);

    // The row the parent field shows for a stored parent context.
    static SelectionListItem parentItemOf(const QVContext &parent);

    const std::optional<QVContext> &editedContext() const { return m_context; }
    bool isSaveRequested() const { return m_saveRequested; }
    // Raises the save; from then on `release` keeps the holder until the save has run.
    void requestSave();

    // Ends the holder for its editor: at once, or after the save that was asked for has run.
    void release();

protected:
    QCoro::Task<> onEvent(EditContextEvent event) override;

private:
    QCoro::Task<> parentChanged(SelectionListItem item);
    QCoro::Task<> save();

    ObjectEditorServices m_services;
    std::optional<QVContext> m_context;
    OnSaved m_onSaved;
    std::optional<SaveContextUseCase> m_useCase;
    bool m_saveRequested = false;
    bool m_saveDone = false;
    bool m_released = false;
};
