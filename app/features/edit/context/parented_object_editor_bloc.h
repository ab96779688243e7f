#pragma once

#include "core/common/platform/fold_helper.h"
#include "core/domain/repository/database_exception.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/bloc/bloc.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/edit/context/object_editor_dependencies.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <variant>

// The state holder of an editor of an object with a title, a memo, a favourite flag and a parent
// of its own kind (a context or a folder): keeps what the user edits and writes it on `save`, once.
// A save asked for runs to its end although the editor may close meanwhile: the editor hands the
// holder over with `release`, and it deletes itself after its last event. A save that the database
// refuses (a full disk, a file that may not be written) stores nothing and leaves the edit in the
// holder for another save.
//
// `Traits` names the object, its state and events, its save use case, the parent field of the
// state, the glyph of a parent row, the creation's usage event and the parent-path read.
template<typename Traits>
class ParentedObjectEditorBloc : public Bloc<typename Traits::Event, typename Traits::State>
{
public:
    using Object = typename Traits::Object;
    using State = typename Traits::State;
    using Event = typename Traits::Event;
    using OnSaved = std::function<void(const Object &)>;
    // Called when a save asked for has ended; `keepEditing`: the database refused it and nothing
    // was stored.
    using SaveEndedListener = std::function<void(bool keepEditing)>;

    ParentedObjectEditorBloc(ObjectEditorDependencies services, std::optional<Object> edited,
                             std::optional<Object> parentObject, bool isFavorite, OnSaved onSaved,
                             bool showMemo, QObject *parent = nullptr)
        : Bloc<Event, State>(firstState(edited, parentObject, isFavorite, showMemo), parent)
        , m_services(std::move(services))
        , m_edited(std::move(edited))
        , m_onSaved(std::move(onSaved))
    { }

    // The row the parent field shows for a stored parent.
    static SelectionListItem parentItemOf(const Object &parent)
    {
        SelectionListItem item;
        item.uuid = parent.uuid;
        item.title = parent.title;
        item.icon = Traits::parentGlyph;
        item.isSelectable = true;
        return item;
    }

    bool isSaveRequested() const { return m_saveRequested; }
    void onSaveEnded(SaveEndedListener listener) { m_saveEndedListener = std::move(listener); }
    // Raises the save; from then on `release` keeps the holder until the save has run.
    void requestSave()
    {
        m_saveRequested = true;
        this->add(typename Traits::Save {});
    }

    // Ends the holder for its editor: at once, or after the save that was asked for has run.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (!m_saveRequested || m_saveDone)
            this->dispose();
    }

protected:
    const std::optional<Object> &edited() const { return m_edited; }

    QCoro::Task<> onEvent(Event event) override
    {
        State next = this->state();
        if (const auto *title = std::get_if<typename Traits::TitleChanged>(&event)) {
            next.title = title->title;
        } else if (auto *parent = std::get_if<typename Traits::ParentChanged>(&event)) {
            co_await parentChanged(std::move(parent->item));
            co_return;
        } else if (const auto *favorite = std::get_if<typename Traits::FavoriteChanged>(&event)) {
            next.isFavorite = favorite->isFavorite;
        } else if (const auto *memo = std::get_if<typename Traits::MemoChanged>(&event)) {
            next.memo = memo->memo;
        } else {
            co_await save();
            co_return;
        }
        this->emit(std::move(next));
    }

private:
    static State firstState(const std::optional<Object> &edited, const std::optional<Object> &parentObject,
                            bool isFavorite, bool showMemo)
    {
        State state;
        state.title = edited ? edited->title : QString();
        state.memo = edited ? edited->memo.value_or(QString()) : QString();
        if (parentObject)
            state.*Traits::parentField = parentItemOf(*parentObject);
        state.isFavorite = edited ? edited->isFavorite : isFavorite;
        state.showMemo = showMemo;
        return state;
    }

    // A stored object cannot move below itself.
    QCoro::Task<> parentChanged(SelectionListItem item)
    {
        if (m_edited) {
            const QString editedUuid = m_edited->uuid;
            const std::shared_ptr<TransactionRunner> transactions = m_services.commands.transactions;
            const QStringList path = co_await Traits::parentPath(transactions->repositories(), item.uuid);
            if (path.contains(editedUuid))
                co_return;
        }
        State next = this->state();
        next.*Traits::parentField = std::move(item);
        this->emit(std::move(next));
    }

    QCoro::Task<> save()
    {
        if (m_useCase)
            co_return; // an editor saves once
        m_saveRequested = true;
        QPointer<ParentedObjectEditorBloc> self(this);
        const State &current = this->state();
        const std::optional<SelectionListItem> &parent = current.*Traits::parentField;
        m_useCase.emplace(m_services.commands, current.title,
                          current.memo.isEmpty() ? std::nullopt : std::optional(current.memo),
                          parent ? std::optional(parent->uuid) : std::nullopt, current.isFavorite, m_edited);
        const bool isNew = !m_edited;
        const ObjectCommandDependencies commands = m_services.commands;
        const std::shared_ptr<AppSettings> settings = m_services.settings;
        const OnSaved onSaved = m_onSaved;
        std::optional<Object> saved;
        try {
            saved = co_await m_useCase->call();
        } catch (const DatabaseException &) {
            // One transaction: nothing of it was stored. The editor keeps what was typed for
            // another save (once the disk has room, say); the user is told why.
            AppErrorZone::report(std::current_exception());
            if (self)
                self->keepAfterFailedSave();
            co_return;
        } catch (...) {
            if (self)
                self->saveEnded();
            throw;
        }
        if (isNew)
            commands.usageEvent(Traits::creationEvent);
        co_await SoundEffect::play(settings,
                                   isNew ? QStringLiteral("assets/sounds/create.wav")
                                         : QStringLiteral("assets/sounds/edit.wav"));
        FoldHelper().setNeedsRestartApp(true);
        if (onSaved)
            onSaved(*saved);
        if (self)
            self->saveEnded();
    }

    void saveEnded()
    {
        m_saveDone = true;
        if (m_saveEndedListener)
            m_saveEndedListener(false);
        if (m_released)
            this->dispose();
    }

    void keepAfterFailedSave()
    {
        m_useCase.reset();
        m_saveRequested = false;
        if (m_released)
            this->dispose();
        else if (m_saveEndedListener)
            m_saveEndedListener(true);
    }

    ObjectEditorDependencies m_services;
    std::optional<Object> m_edited;
    OnSaved m_onSaved;
    SaveEndedListener m_saveEndedListener;
    std::optional<typename Traits::SaveUseCase> m_useCase;
    bool m_saveRequested = false;
    bool m_saveDone = false;
    bool m_released = false;
};
