/*
 * Adapts the shared editor for objects with a parent to contexts. The traits supply the types,
 * constants and parent query as a template argument, and the bloc inherits the constructors,
 * adding just a named accessor.
 */
#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "features/edit/context/edit_context_state.h"
#include "features/edit/context/parented_object_editor_bloc.h"
#include "features/edit/context/save_context_use_case.h"

// Resolved at compile time; no instance is needed, as the values and the query are static.
struct ContextEditorTraits
{
    using Object = QVContext;
    using State = EditContextState;
    using Event = EditContextEvent;
    using TitleChanged = EditContextTitleChanged;
    using ParentChanged = EditContextParentChanged;
    using FavoriteChanged = EditContextFavoriteChanged;
    using MemoChanged = EditContextMemoChanged;
    using Save = EditContextSave;
    using SaveUseCase = SaveContextUseCase;
    // A pointer to member, through which generic code can reach the parent without knowing the
    // field's name.
    static constexpr auto parentField = &EditContextState::parentContext;
    static constexpr QChar parentGlyph { 0xE803 };
    static constexpr AnalyticsEventType creationEvent = AnalyticsEventType::contextCreation;
    // Hands back the repository's task for the caller to await.
    static QCoro::Task<QStringList> parentPath(Repositories &repositories, QString uuid)
    {
        return repositories.contexts().getParentUuidBreadcrumb(uuid);
    }
};

// The state holder of the context editor (see ParentedObjectEditorBloc).
class EditContextBloc : public ParentedObjectEditorBloc<ContextEditorTraits>
{
    Q_OBJECT

public:
    using ParentedObjectEditorBloc::ParentedObjectEditorBloc;

    const std::optional<QVContext> &editedContext() const { return edited(); }
};
