/*
 * Connects the shared edit form to the state holder of a context. configOf turns the holder's
 * present state into start values and callbacks, and what the user edits goes back to the holder
 * as events. The parent row takes the opposite path: a tap starts a detached coroutine that awaits
 * the picker and sends the pick as an event, and the row is redrawn only when the holder reports a
 * new state.
 */
#include "features/edit/context/edit_context_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/edit/context/edit_context_bloc.h"
#include "features/shared/edit/context_families.h"
#include "features/shared/edit/object_item.h"

namespace {

constexpr QChar noContextIconGlyph(0xE804);

EditObjectBody::Config configOf(EditContextBloc *bloc)
{
    const EditContextState &state = bloc->state();
    const std::optional<QVContext> &edited = bloc->editedContext();
    QPointer<EditContextBloc> holder(bloc);
    EditObjectBody::Config config;
    config.frameTitle =
        translate(edited ? QStringLiteral("edit_context_title") : QStringLiteral("new_context_title"));
    config.nameCaption = translate(QStringLiteral("context_name_title"));
    config.nameHint = translate(QStringLiteral("enter_context_name_title"));
    config.parentCaption = translate(QStringLiteral("parent_context_title"));
    config.memoCaption = translate(QStringLiteral("context_memo_title"));
    // A new context has no uuid to test, so its parent row is always shown.
    config.showParentRow = !(edited && ContextFamilies::isSystem(edited->uuid));
    config.showMemo = state.showMemo;
    config.initialTitle = state.title;
    config.initialMemo = state.memo;
    config.initialFavorite = state.isFavorite;
    // Reads the holder at call time, unlike initialTitle, which is a snapshot; once the holder is
    // gone it gives an empty string.
    config.title = [holder] { return holder ? holder->state().title : QString(); };
    config.memo = [holder] { return holder ? holder->state().memo : QString(); };
    config.onTitleChanged = [holder](const QString &text) {
        if (holder)
            holder->add(EditContextTitleChanged { text });
    };
    config.onMemoChanged = [holder](const QString &text) {
        if (holder)
            holder->add(EditContextMemoChanged { text });
    };
    config.onFavoriteChanged = [holder](bool value) {
        if (holder)
            holder->add(EditContextFavoriteChanged { value });
    };
    config.save = [holder] {
        if (holder)
            holder->requestSave();
    };
    return config;
}

} // namespace

EditContextBody::EditContextBody(EditContextBloc *bloc, ObjectSelectionDialog pickObject, QWidget *parent)
    : EditObjectBody(configOf(bloc), parent)
    , m_bloc(bloc)
    , m_pickObject(std::move(pickObject))
{
    bloc->listen(this, [this](const EditContextState &state) { render(state); });
    // Fills the parent row from the state the holder already has, without waiting for a first
    // change.
    render(bloc->state());
    QPointer<EditObjectBody> self(this);
    // The holder can outlive this widget while a save is still running, so the listener checks the
    // body before it calls into it.
    bloc->onSaveEnded([self](bool keepEditing) {
        if (self)
            self->saveEnded(keepEditing);
    });
}

void EditContextBody::render(const EditContextState &state)
{
    const std::optional<SelectionListItem> &parent = state.parentContext;
    // With no parent, the uuid of the no-context row is kept, so the picker still opens with a row
    // selected.
    m_shownParentUuid = parent ? parent->uuid : SelectionListItem::noContextUuid;
    if (parent)
        setParentRow(parent->icon, parent->title);
    else
        setParentRow(noContextIconGlyph, translate(QStringLiteral("no_context_title")));
}

void EditContextBody::parentTapped(ObjectItem *row)
{
    AppErrorZone::runDetached(pickParent(this, row));
}

// Static, with guarded pointers as parameters: they are copied into the coroutine's frame, so the
// body may be destroyed while the picker is open.
QCoro::Task<> EditContextBody::pickParent(QPointer<EditContextBody> self, QPointer<QWidget> anchor)
{
    if (!self || !self->m_pickObject || !self->m_bloc)
        co_return;
    if (self->m_shownParentUuid == QLatin1String("color"))
        co_return;
    ObjectSelectionOptions options;
    options.useMultiSelection = false;
    options.selectedObjectUuids = { self->m_shownParentUuid };
    options.objectType = QVObjectType::context;
    if (const std::optional<QVContext> &edited = self->m_bloc->editedContext())
        options.filterUuid = edited->uuid;
    // A copy in the coroutine's frame, because the member would go with the body during the await.
    const ObjectSelectionDialog picker = self->m_pickObject;
    const std::optional<SelectionListItem> picked = co_await picker(anchor, SelectionType::context, options);
    // Body and holder are checked again, since either may have gone during the await; without a
    // pick the parent stays as it was.
    if (picked && self && self->m_bloc)
        self->m_bloc->add(EditContextParentChanged { *picked });
}
