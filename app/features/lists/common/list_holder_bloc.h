#pragma once

#include "core/common/release_off_thread.h"
#include "core/domain/util/data_change.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/list_holder_events.h"
#include "features/lists/common/list_object_actions.h"
#include "features/lists/common/list_row_builder.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppSettings;

// The state holder every object list repeats: it reads its content on `requestData` (deferred while
// its route is hidden), re-reads after data changes of the object types it cares about, and runs
// the row actions with their sounds, then re-reads.
//
// Re-reads are merged: a data change while a re-read already waits in the queue adds nothing, and
// an action whose own broadcast queued a re-read leaves the reading to it. What is shown ends up
// the same; the list is just read once instead of twice.
//
// A list with events of its own names them in `Extra` and handles them in `onExtraEvent`; one that
// acts on its rows there ends with `rereadAfterAction()`, as the common actions do.
//
// A long list shows its first screen before its whole content: its read hands the read of the
// whole content to `completeLater`.
//
// A change that names the objects it wrote is handed to `patchState`, which reads just those
// objects and puts their rows in place of the held ones; a list that cannot (a change of "many",
// a kind it does not patch, a first screen still being completed) reads its whole content. Changes
// that arrive while a read runs are merged and handled together after it.
template<typename Family, typename State, typename... Extra>
class ListHolderBloc : public VisibilityAwareBloc<ListHolderEvent<Family, Extra...>, State>
{
    using Base = VisibilityAwareBloc<ListHolderEvent<Family, Extra...>, State>;

public:
    using Event = ListHolderEvent<Family, Extra...>;
    // Whether a data change of this object type concerns the list; all do without a filter.
    using ChangeFilter = std::function<bool(QVObjectType)>;

    // Follows what `changes` announces. Without `actions` the row actions do nothing (a screen
    // shown on its own); `settings` turn their sounds on.
    ListHolderBloc(State initialState, const QString &routePath, std::optional<QString> routeId,
                   RouteVisibilityService *visibility, DataChangeNotifier &changes,
                   std::shared_ptr<ListObjectActions> actions, std::shared_ptr<AppSettings> settings,
                   ChangeFilter filter, QObject *parent = nullptr)
        : Base(std::move(initialState), routePath, std::move(routeId), visibility, parent)
        , m_actions(std::move(actions))
        , m_settings(std::move(settings))
        , m_filter(std::move(filter))
    {
        m_listening = changes.listen(this, [this](const DataChange &change) { onDataChange(change); });
    }
    ~ListHolderBloc() override { close(); }

    // Stops listening to data changes, then closes. The listener goes also when the holder was
    // closed through its base (`dispose`), so that no change reaches a destroyed holder.
    void close()
    {
        QObject::disconnect(m_listening);
        if (!this->isClosed())
            Base::close();
    }

    // Brings the content up to date after a committed change: the kinds the list does not show are
    // left out, the rest waits (merged with other changes) for the next change-driven read.
    void onDataChange(const DataChange &change)
    {
        if (this->isClosed())
            return;
        bool concerns = false;
        for (std::size_t i = 0; i < QVEnumTraits<QVObjectType>::names.size(); ++i) {
            const auto kind = static_cast<QVObjectType>(i);
            if (!change.touches(kind) || (m_filter && !m_filter(kind)))
                continue;
            concerns = true;
            if (change.isMany(kind)) {
                m_pending.markMany(kind);
                continue;
            }
            const QSet<QString> uuids = change.uuids(kind).value_or(QSet<QString>());
            for (const QString &uuid : uuids)
                m_pending.add(kind, uuid);
        }
        if (!concerns || m_refreshQueued)
            return;
        m_refreshQueued = true;
        this->add(ListRequestDataEvent<Family> { true });
    }

    // Row callbacks that add the common events to this holder, and nothing once it is gone.
    ListRowHandlers rowHandlers()
    {
        const QPointer<ListHolderBloc> self(this);
        const auto add = [self](Event event) {
            if (self)
                self->add(std::move(event));
        };
        ListRowHandlers handlers;
        handlers.toggleFavorite = [add](ListItemRef row) { add(ListToggleFavoriteEvent<Family> { row }); };
        handlers.toggleCompletion = [add](ListItemRef row, std::optional<QDateTime> date) {
            add(ListToggleCompletionEvent<Family> { row, date });
        };
        handlers.toggleRepetitionSkipped = [add](QString uuid, bool isSkipped, QDateTime date) {
            add(ListToggleRepetitionSkippedEvent<Family> { uuid, isSkipped, date });
        };
        handlers.remove = [add](ListItemRef row) { add(ListDeleteEvent<Family> { row }); };
        handlers.changeStatus = [add](ListItemRef row, QVObjectStatus status) {
            add(ListChangeStatusEvent<Family> { row, status });
        };
        return handlers;
    }

    // Content reads so far, full and after actions (tests and diagnostics).
    int readCount() const { return m_reads; }
    // Changes applied by reading only the objects they named (tests and diagnostics).
    int patchCount() const { return m_patches; }

protected:
    // The whole content, for `requestData`.
    virtual QCoro::Task<State> readState(State current) = 0;
    // The content after a row action; the whole content unless the list says otherwise.
    virtual QCoro::Task<State> readAfterAction(State current) { return readState(std::move(current)); }
    // The content after `change` (only kinds the list shows, none of them "many") from `current`,
    // with the rows of the named objects read again; nullopt when the list cannot tell without
    // reading its whole content. The list reads its whole content unless it says otherwise.
    virtual QCoro::Task<std::optional<State>> patchState(State current, DataChange change)
    {
        Q_UNUSED(current);
        Q_UNUSED(change);
        co_return std::nullopt;
    }
    // One of the list's own events (`Extra`).
    virtual QCoro::Task<> onExtraEvent(Event) { co_return; }

    // Called by `readState` or `readAfterAction` when the state it gives is a first screen: once
    // that state is published, `whole` reads the whole content beside the holder's events, from
    // the published state, and its state takes the place of the first screen unless other content
    // was published meanwhile. `whole` must not use the holder, which may be gone by then.
    using WholeRead = std::function<QCoro::Task<State>(State)>;
    void completeLater(WholeRead whole) { m_completion = std::move(whole); }

    // The row actions, or null on a screen shown on its own.
    ListObjectActions *actions() const { return m_actions.get(); }

    QCoro::Task<> onEvent(Event event) override
    {
        if (const auto *request = std::get_if<ListRequestDataEvent<Family>>(&event)) {
            m_refreshQueued = false;
            if (this->deferEventIfNotVisible(event))
                co_return;
            DataChange change = std::exchange(m_pending, {});
            if (request->afterChange) {
                // An earlier read covered it.
                if (change.isEmpty())
                    co_return;
                if (!m_partial && !isMany(change)) {
                    if (std::optional<State> patched =
                            co_await patchState(this->state(), std::move(change))) {
                        ++m_patches;
                        publish(std::move(*patched));
                        co_return;
                    }
                }
            }
            ++m_reads;
            publish(co_await readState(this->state()));
            startCompletion();
            co_return;
        }
        if (const auto *completed = std::get_if<ListContentCompletedEvent<Family>>(&event)) {
            if (m_completed && completed->shown == m_published) {
                publish(*std::exchange(m_completed, std::nullopt));
                m_partial = false;
            }
            co_return;
        }
        if (!isCommonEvent(event)) {
            co_await onExtraEvent(std::move(event));
            co_return;
        }
        if (!m_actions)
            co_return;
        if (auto *remove = std::get_if<ListDeleteEvent<Family>>(&event)) {
            co_await m_actions->deleteObject(remove->item);
            co_await SoundEffect::play(m_settings, QStringLiteral("assets/sounds/delete.wav"));
        } else if (auto *completion = std::get_if<ListToggleCompletionEvent<Family>>(&event)) {
            // The sound follows the row's state before the toggle.
            const CompletionSoundUsecase sound(*completion->item);
            co_await m_actions->toggleCompletion(completion->item, completion->completionDate);
            co_await sound.exec(m_settings);
        } else if (auto *favorite = std::get_if<ListToggleFavoriteEvent<Family>>(&event)) {
            co_await m_actions->toggleFavorite(favorite->item);
        } else if (auto *skip = std::get_if<ListToggleRepetitionSkippedEvent<Family>>(&event)) {
            co_await m_actions->toggleRepetitionSkipped(skip->taskUuid, skip->isSkipped, skip->eventDate);
        } else if (auto *status = std::get_if<ListChangeStatusEvent<Family>>(&event)) {
            // The status holder reports and broadcasts on its own; the broadcast re-reads.
            co_await m_actions->changeStatus(status->item, status->status);
            co_return;
        }
        co_await rereadAfterAction();
    }

    // Reads the content after an action, unless the action's own broadcast queued a re-read.
    QCoro::Task<> rereadAfterAction()
    {
        if (m_refreshQueued || this->isClosed())
            co_return;
        ++m_reads;
        publish(co_await readAfterAction(this->state()));
        startCompletion();
    }

    void publish(State next)
    {
        if (next == this->state())
            return;
        ++m_published;
        // The rows no view shows any longer are freed off the UI thread.
        State previous = this->state();
        this->emit(std::move(next));
        releaseOffThread(std::move(previous));
    }

private:
    static bool isMany(const DataChange &change)
    {
        for (std::size_t i = 0; i < QVEnumTraits<QVObjectType>::names.size(); ++i)
            if (change.isMany(static_cast<QVObjectType>(i)))
                return true;
        return false;
    }

    void startCompletion()
    {
        m_partial = bool(m_completion);
        if (!m_completion)
            return;
        AppErrorZone::runDetached([](QPointer<ListHolderBloc> self, WholeRead whole, State shown,
                                     quint64 published) -> QCoro::Task<> {
            State next = co_await whole(std::move(shown));
            // A completion of content that is no longer shown is dropped before it can take the
            // place of a newer one's.
            if (!self || self->isClosed() || self->m_published != published)
                co_return;
            self->m_completed = std::move(next);
            self->add(ListContentCompletedEvent<Family> { published });
        }(QPointer<ListHolderBloc>(this), std::exchange(m_completion, {}), this->state(), m_published));
    }

    static bool isCommonEvent(const Event &event)
    {
        return event.index() < std::variant_size_v<ListHolderEvent<Family>>;
    }

    std::shared_ptr<ListObjectActions> m_actions;
    std::shared_ptr<AppSettings> m_settings;
    ChangeFilter m_filter;
    QMetaObject::Connection m_listening;
    bool m_refreshQueued = false;
    DataChange m_pending; // what changed since the last change-driven read began
    bool m_partial = false; // the content shown is a first screen whose whole read is pending
    int m_reads = 0;
    int m_patches = 0;
    quint64 m_published = 0; // states published so far
    WholeRead m_completion; // the whole read of the first screen being published
    std::optional<State> m_completed; // its state, until its event is handled
};
