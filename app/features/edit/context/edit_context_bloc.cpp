/*
 * Keeps the state of one context editor and saves it. Events change the fields one at a time,
 * except for a new parent, which is first checked against the hierarchy, and the save event, which
 * runs the use case. Closing and saving may overlap: release() and the end of save() share the
 * flags m_released, m_saveRequested and m_saveDone, and whichever comes last disposes the bloc.
 */
#include "features/edit/context/edit_context_bloc.h"

#include "core/common/platform/fold_helper.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/presentation/sound/sound_effect.h"

namespace {

constexpr QChar contextGlyph(0xE803);

} // namespace

// For an existing context the title, memo and favourite flag come from it and the isFavorite
// argument is ignored; the parent is taken from its argument in either case. The base class is
// initialised first, so the state is read from context before that is moved into m_context.
EditContextBloc::EditContextBloc(ObjectEditorServices services, std::optional<QVContext> context,
                                 std::optional<QVContext> parentContext, bool isFavorite, OnSaved onSaved,
                                 bool showMemo, QObject *parent)
    : Bloc(
          EditContextState {
              .title = context ? context->title : QString(),
              .memo = context ? context->memo.value_or(QString()) : QString(),
              .parentContext = parentContext ? std::optional(parentItemOf(*parentContext)) : std::nullopt,
              .isFavorite = context ? context->isFavorite : isFavorite,
              .showMemo = showMemo,
          },
          parent)
    , m_services(std::move(services))
    , m_context(std::move(context))
    , m_onSaved(std::move(onSaved))
{ }

SelectionListItem EditContextBloc::parentItemOf(const QVContext &parent)
{
    SelectionListItem item;
    item.uuid = parent.uuid;
    item.title = parent.title;
    item.icon = contextGlyph;
    item.isSelectable = true;
    return item;
}

// With a save requested but not done, disposal is left to save(), which still uses m_useCase.
// Further calls do nothing.
void EditContextBloc::release()
{
    if (m_released)
        return;
    m_released = true;
    if (!m_saveRequested || m_saveDone)
        dispose();
}

// The flag is set before the event is queued, so that a release() arriving before the event is
// handled does not dispose the bloc and lose the save.
void EditContextBloc::requestSave()
{
    m_saveRequested = true;
    add(EditContextSave {});
}

// The parent and save branches return without emitting next, because that copy may be out of date
// after their wait.
QCoro::Task<> EditContextBloc::onEvent(EditContextEvent event)
{
    EditContextState next = state();
    if (const auto *title = std::get_if<EditContextTitleChanged>(&event)) {
        next.title = title->title;
    } else if (auto *parent = std::get_if<EditContextParentChanged>(&event)) {
        co_await parentChanged(std::move(parent->item));
        co_return;
    } else if (const auto *favorite = std::get_if<EditContextFavoriteChanged>(&event)) {
        next.isFavorite = favorite->isFavorite;
    } else if (const auto *memo = std::get_if<EditContextMemoChanged>(&event)) {
        next.memo = memo->memo;
    } else {
        co_await save();
        co_return;
    }
    emit(std::move(next));
}

// Rejects a parent that lies below the edited context, since that would close a loop: with A above
// B above C, choosing C as parent of A finds A in C's path and leaves the state unchanged. A new
// context has nothing below it and skips the query.
QCoro::Task<> EditContextBloc::parentChanged(SelectionListItem item)
{
    if (m_context) {
        const QString editedUuid = m_context->uuid;
        const std::shared_ptr<TransactionRunner> transactions = m_services.commands.transactions;
        const QStringList path =
            co_await transactions->repositories().contexts().getParentUuidBreadcrumb(item.uuid);
        if (path.contains(editedUuid))
            co_return;
    }
    // The state is copied only after the query, so edits made during the wait are not overwritten.
    EditContextState next = state();
    next.parentContext = std::move(item);
    emit(std::move(next));
}

QCoro::Task<> EditContextBloc::save()
{
    // A filled m_useCase doubles as the mark that a save has begun.
    if (m_useCase)
        co_return; // an editor saves once
    m_saveRequested = true;
    QPointer<EditContextBloc> self(this);
    const EditContextState &current = state();
    m_useCase.emplace(m_services.commands.transactions, current.title,
                      current.memo.isEmpty() ? std::nullopt : std::optional(current.memo),
                      current.parentContext ? std::optional(current.parentContext->uuid) : std::nullopt,
                      current.isFavorite, m_context);
    // What is needed after the waits is copied to locals, so the steps below can finish without
    // reading members.
    const bool isNew = !m_context;
    const ObjectCommandServices commands = m_services.commands;
    const OnSaved onSaved = m_onSaved;
    std::optional<QVContext> saved;
    try {
        saved = co_await m_useCase->call();
    } catch (...) {
        // A failed save also counts as done; otherwise a closed editor would wait for disposal for
        // ever. The exception then goes on to the caller.
        if (self) {
            self->m_saveDone = true;
            if (self->m_released)
                self->dispose();
        }
        throw;
    }
    if (isNew)
        commands.usageEvent(AnalyticsEventType::contextCreation);
    co_await SoundEffect::play(isNew ? QStringLiteral("assets/sounds/create.wav")
                                     : QStringLiteral("assets/sounds/edit.wav"));
    FoldHelper().setNeedsRestartApp(true);
    if (onSaved)
        onSaved(*saved);
    if (self) {
        // Set before m_released is tested: if the editor is still open, the later release() sees
        // the finished save and disposes the bloc itself.
        self->m_saveDone = true;
        if (self->m_released)
            self->dispose();
    }
}
