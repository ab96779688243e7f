/*
 * Defines the state and the events behind the assistant's start screen. Starting up, choosing a
 * personality and deleting one or all conversations travel as one variant into the coroutine
 * onEvent, and publish takes a whole next state rather than a single change.
 */
#pragma once

#include "core/domain/ai/ai_personality.h"
#include "core/domain/repository/ai_dialog_repository.h"
#include "core/presentation/bloc/bloc.h"
#include "features/ai/ai_dependencies.h"

#include <variant>

struct AiState
{
    AiPersonality currentPersonality = AiPersonality::geek;
    // Newest change first.
    QList<AiDialogRepository::AiDialogTitle> historyDialogs;

    // The list is compared element by element, order included, so the same conversations in
    // another order make a different state.
    bool operator==(const AiState &other) const = default;
};

struct AiInitEvent
{
    bool operator==(const AiInitEvent &) const = default;
};
struct AiPersonalityChangedEvent
{
    AiPersonality personality = AiPersonality::geek;
    bool operator==(const AiPersonalityChangedEvent &) const = default;
};
struct AiDeleteDialogEvent
{
    // The sender has to fill this in; a default-made event carries 0.
    qint64 dialogId = 0;
    bool operator==(const AiDeleteDialogEvent &) const = default;
};
struct AiDeleteAllDialogsEvent
{
    bool operator==(const AiDeleteAllDialogsEvent &) const = default;
};
using AiEvent =
    std::variant<AiInitEvent, AiPersonalityChangedEvent, AiDeleteDialogEvent, AiDeleteAllDialogsEvent>;

// "AiEvent.init()", "AiEvent.deleteDialog(dialogId: 3)", ...
QString toString(const AiEvent &event);

// The start screen's state: the stored personality and the stored conversations. Re-reads both
// on every broadcast of a conversation change.
class AiBloc : public Bloc<AiEvent, AiState>
{
public:
    explicit AiBloc(AiDependencies services, QObject *parent = nullptr);
    ~AiBloc() override;

protected:
    QCoro::Task<> onEvent(AiEvent event) override;

private:
    void publish(AiState next);

    AiDependencies m_services;
};
