/*
 * Turns the folder editor's events into new states and carries out its one save. A field event
 * copies the current state, changes one value and emits the copy; a new parent is first checked
 * against the folder tree. The holder ends when its owner has released it and a requested save is
 * over, whichever comes later.
 */
#include "features/edit/folder/edit_folder_bloc.h"

#include "core/common/platform/fold_helper.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/presentation/sound/sound_effect.h"

namespace {

constexpr QChar folderGlyph(0xE80E);

} // namespace

EditFolderBloc::EditFolderBloc(ObjectEditorServices services, std::optional<QVFolder> folder,
                               std::optional<QVFolder> parentFolder, bool isFavorite, OnSaved onSaved,
                               bool showMemo, QObject *parent)
    : Bloc(
          EditFolderState {
              .title = folder ? folder->title : QString(),
              .memo = folder ? folder->memo.value_or(QString()) : QString(),
              .parentFolder = parentFolder ? std::optional(parentItemOf(*parentFolder)) : std::nullopt,
              .isFavorite = folder ? folder->isFavorite : isFavorite,
              .showMemo = showMemo,
          },
          parent)
    , m_services(std::move(services))
    , m_folder(std::move(folder))
    , m_onSaved(std::move(onSaved))
{ }

// Gives a stored parent the same row form as one chosen in the picker, so the state needs one type
// for both.
SelectionListItem EditFolderBloc::parentItemOf(const QVFolder &parent)
{
    SelectionListItem item;
    item.uuid = parent.uuid;
    item.title = parent.title;
    item.icon = folderGlyph;
    item.isSelectable = true;
    return item;
}

void EditFolderBloc::release()
{
    if (m_released)
        return;
    m_released = true;
    // With a save still under way the holder stays, and save() disposes it at the end.
    if (!m_saveRequested || m_saveDone)
        dispose();
}

void EditFolderBloc::requestSave()
{
    // Marked before the event is handled: a release() in between would otherwise dispose the
    // holder and lose the save.
    m_saveRequested = true;
    add(EditFolderSave {});
}

QCoro::Task<> EditFolderBloc::onEvent(EditFolderEvent event)
{
    EditFolderState next = state();
    if (const auto *title = std::get_if<EditFolderTitleChanged>(&event)) {
        next.title = title->title;
    } else if (auto *parent = std::get_if<EditFolderParentChanged>(&event)) {
        co_await parentChanged(std::move(parent->item));
        co_return;
    } else if (const auto *favorite = std::get_if<EditFolderFavoriteChanged>(&event)) {
        next.isFavorite = favorite->isFavorite;
    } else if (const auto *memo = std::get_if<EditFolderMemoChanged>(&event)) {
        next.memo = memo->memo;
    } else {
        co_await save();
        co_return;
    }
    emit(std::move(next));
}

QCoro::Task<> EditFolderBloc::parentChanged(SelectionListItem item)
{
    // A new folder has nothing below it yet, so any parent will do.
    if (m_folder) {
        const QString editedUuid = m_folder->uuid;
        const std::shared_ptr<TransactionRunner> transactions = m_services.commands.transactions;
        const QStringList path =
            co_await transactions->repositories().folders().getParentUuidBreadcrumb(item.uuid);
        // With A above B above C, moving A into C finds A in C's path; the change is dropped, as
        // it would close a loop.
        if (path.contains(editedUuid))
            co_return;
    }
    // Read after the wait, so the copy starts from the state of that moment.
    EditFolderState next = state();
    next.parentFolder = std::move(item);
    emit(std::move(next));
}

QCoro::Task<> EditFolderBloc::save()
{
    if (m_useCase)
        co_return; // an editor saves once
    m_saveRequested = true;
    // The holder may be gone after a wait; from there on the code uses local copies and this
    // guarded pointer.
    QPointer<EditFolderBloc> self(this);
    const EditFolderState &current = state();
    m_useCase.emplace(m_services.commands.transactions, current.title,
                      current.memo.isEmpty() ? std::nullopt : std::optional(current.memo),
                      current.parentFolder ? std::optional(current.parentFolder->uuid) : std::nullopt,
                      current.isFavorite, m_folder);
    const bool isNew = !m_folder;
    const ObjectCommandServices commands = m_services.commands;
    const OnSaved onSaved = m_onSaved;
    std::optional<QVFolder> saved;
    try {
        saved = co_await m_useCase->call();
    } catch (...) {
        // A failed write also ends the save, or a released holder would stay for good.
        if (self) {
            self->m_saveDone = true;
            if (self->m_released)
                self->dispose();
        }
        throw;
    }
    if (isNew)
        commands.usageEvent(AnalyticsEventType::categoryCreation);
    co_await SoundEffect::play(isNew ? QStringLiteral("assets/sounds/create.wav")
                                     : QStringLiteral("assets/sounds/edit.wav"));
    FoldHelper().setNeedsRestartApp(true);
    if (onSaved)
        onSaved(*saved);
    // Comes last, since disposal may end the holder.
    if (self) {
        self->m_saveDone = true;
        if (self->m_released)
            self->dispose();
    }
}
