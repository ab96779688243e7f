#pragma once

#include "core/domain/model/qv_folder.h"
#include "core/presentation/bloc/bloc.h"
#include "features/edit/context/object_editor_services.h"
#include "features/edit/folder/edit_folder_state.h"
#include "features/edit/folder/save_folder_use_case.h"

#include <functional>
#include <memory>
#include <optional>

// The state holder of the folder editor: keeps what the user edits and writes it on `save`, once.
// A save asked for runs to its end although the editor closes at the same moment: the editor hands
// the holder over with `release`, and it deletes itself after its last event.
class EditFolderBloc : public Bloc<EditFolderEvent, EditFolderState>
{
    Q_OBJECT

public:
    using OnSaved = std::function<void(const QVFolder &)>;

    EditFolderBloc(ObjectEditorServices services, std::optional<QVFolder> folder,
                   std::optional<QVFolder> parentFolder, bool isFavorite, OnSaved onSaved, bool showMemo,
                   QObject *parent = nullptr);

    // The row the parent field shows for a stored parent folder.
    static SelectionListItem parentItemOf(const QVFolder &parent);

    const std::optional<QVFolder> &editedFolder() const { return m_folder; }
    bool isSaveRequested() const { return m_saveRequested; }
    // Raises the save; from then on `release` keeps the holder until the save has run.
    void requestSave();

    // Ends the holder for its editor: at once, or after the save that was asked for has run.
    void release();

protected:
    QCoro::Task<> onEvent(EditFolderEvent event) override;

private:
    QCoro::Task<> parentChanged(SelectionListItem item);
    QCoro::Task<> save();

    ObjectEditorServices m_services;
    std::optional<QVFolder> m_folder;
    OnSaved m_onSaved;
    std::optional<SaveFolderUseCase> m_useCase;
    bool m_saveRequested = false;
    bool m_saveDone = false;
    bool m_released = false;
};
