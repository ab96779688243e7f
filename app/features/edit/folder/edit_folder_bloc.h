/*
 * Fits the shared editor holder to folders. The traits name the types, the parent field and the
 * queries that differ by kind, and the bloc adds a typed accessor on top of the inherited
 * constructors.
 */
#pragma once

#include "core/domain/model/qv_folder.h"
#include "core/domain/repository/folder_repository.h"
#include "features/edit/context/parented_object_editor_bloc.h"
#include "features/edit/folder/edit_folder_state.h"
#include "features/edit/folder/save_folder_use_case.h"

struct FolderEditorTraits
{
    using Object = QVFolder;
    using State = EditFolderState;
    using Event = EditFolderEvent;
    using TitleChanged = EditFolderTitleChanged;
    using ParentChanged = EditFolderParentChanged;
    using FavoriteChanged = EditFolderFavoriteChanged;
    using MemoChanged = EditFolderMemoChanged;
    using Save = EditFolderSave;
    using SaveUseCase = SaveFolderUseCase;
    // A member pointer lets generic code reach the parent as `state.*parentField` without knowing
    // the field's name.
    static constexpr auto parentField = &EditFolderState::parentFolder;
    static constexpr QChar parentGlyph { 0xE80E };
    static constexpr AnalyticsEventType creationEvent = AnalyticsEventType::categoryCreation;
    // The task is handed on without waiting here, so `repositories` must stay valid until it is
    // done.
    static QCoro::Task<QStringList> parentPath(Repositories &repositories, QString uuid)
    {
        return repositories.folders().getParentUuidBreadcrumb(uuid);
    }
};

// The state holder of the folder editor (see ParentedObjectEditorBloc).
class EditFolderBloc : public ParentedObjectEditorBloc<FolderEditorTraits>
{
    Q_OBJECT

public:
    using ParentedObjectEditorBloc::ParentedObjectEditorBloc;

    // None while a new folder is being made.
    const std::optional<QVFolder> &editedFolder() const { return edited(); }
};
