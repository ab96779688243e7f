/*
 * Joins the shared edit form to the folder editor's state holder. Name, memo and favourite are
 * given to the form once and come back as events, so later states redraw the parent row alone.
 * Picking a parent runs as a separate coroutine whose answer also returns as an event.
 */
#include "features/edit/folder/edit_folder_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/edit/folder/edit_folder_bloc.h"
#include "features/shared/edit/object_item.h"

namespace {

constexpr QChar folderBodyGlyph(0xE80E);

// The initial values are copied out of the state; the references taken here are not kept by the
// callbacks.
EditObjectBody::Config folderConfigOf(EditFolderBloc *bloc)
{
    const EditFolderState &state = bloc->state();
    const std::optional<QVFolder> &edited = bloc->editedFolder();
    // Turns null when the holder is deleted. Form callbacks that come later then do nothing, and
    // the two getters answer with an empty text.
    QPointer<EditFolderBloc> holder(bloc);
    EditObjectBody::Config config;
    config.frameTitle = translate(edited ? QStringLiteral("edit_title") : QStringLiteral("new_folder_title"));
    config.nameCaption = translate(QStringLiteral("folder_name_title"));
    config.nameHint = translate(QStringLiteral("enter_folder_name_title"));
    config.parentCaption = translate(QStringLiteral("parent_folder_title"));
    config.memoCaption = translate(QStringLiteral("folder_memo_title"));
    config.showMemo = state.showMemo;
    config.initialTitle = state.title;
    config.initialMemo = state.memo;
    config.initialFavorite = state.isFavorite;
    config.title = [holder] { return holder ? holder->state().title : QString(); };
    config.memo = [holder] { return holder ? holder->state().memo : QString(); };
    config.onTitleChanged = [holder](const QString &text) {
        if (holder)
            holder->add(EditFolderTitleChanged { text });
    };
    config.onMemoChanged = [holder](const QString &text) {
        if (holder)
            holder->add(EditFolderMemoChanged { text });
    };
    config.onFavoriteChanged = [holder](bool value) {
        if (holder)
            holder->add(EditFolderFavoriteChanged { value });
    };
    config.save = [holder] {
        if (holder)
            holder->requestSave();
    };
    return config;
}

} // namespace

EditFolderBody::EditFolderBody(EditFolderBloc *bloc, ObjectSelectionDialog pickObject, QWidget *parent)
    : EditObjectBody(folderConfigOf(bloc), parent)
    , m_bloc(bloc)
    , m_pickObject(std::move(pickObject))
{
    bloc->listen(this, [this](const EditFolderState &state) { render(state); });
    // Draws the state the holder already has, without waiting for a change.
    render(bloc->state());
    // The holder can outlive the body while a save runs, so its callback must not rely on `this`.
    QPointer<EditObjectBody> self(this);
    bloc->onSaveEnded([self](bool keepEditing) {
        if (self)
            self->saveEnded(keepEditing);
    });
}

void EditFolderBody::render(const EditFolderState &state)
{
    const std::optional<SelectionListItem> &parent = state.parentFolder;
    // No parent comes in three forms: no item at all, the picker's no-folder row, or an item with
    // an empty uuid.
    const bool none = !parent || parent->isNoCategory() || parent->uuid.isEmpty();
    // Kept so that the picker can open with the current parent selected.
    m_shownParentUuid = none ? QString() : parent->uuid;
    if (none)
        setParentRow(folderBodyGlyph, translate(QStringLiteral("no_folder_title")));
    else
        setParentRow(parent->icon.isNull() ? folderBodyGlyph : parent->icon, parent->title);
}

void EditFolderBody::parentTapped(ObjectItem *row)
{
    AppErrorZone::runDetached(pickParent(this, row));
}

// Static with guarded pointers, because the body may be deleted while the picker is open; a member
// coroutine would go on with a dangling `this`.
QCoro::Task<> EditFolderBody::pickParent(QPointer<EditFolderBody> self, QPointer<QWidget> anchor)
{
    if (!self || !self->m_pickObject || !self->m_bloc)
        co_return;
    ObjectSelectionOptions options;
    options.useMultiSelection = false;
    // Without a parent this is a list of one empty uuid, not an empty list.
    options.selectedObjectUuids = { self->m_shownParentUuid };
    if (const std::optional<QVFolder> &edited = self->m_bloc->editedFolder())
        options.filterUuid = edited->uuid;
    // A local copy keeps the function alive for the whole wait, even if the body goes.
    const ObjectSelectionDialog picker = self->m_pickObject;
    const std::optional<SelectionListItem> picked = co_await picker(anchor, SelectionType::folder, options);
    // No answer leaves the parent as it was, while the no-folder row counts as an answer and is
    // sent on.
    if (picked && self && self->m_bloc)
        self->m_bloc->add(EditFolderParentChanged { *picked });
}
