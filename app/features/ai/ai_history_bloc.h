/*
 * Defines the state, the events and the state holder behind the list of stored conversations.
 * Events are plain values in one variant, and the holder answers them with a whole new list rather
 * than a change to the old one.
 */
#pragma once

#include "core/domain/repository/ai_dialog_repository.h"
#include "core/presentation/bloc/bloc.h"

#include <memory>
#include <variant>

struct AiHistoryState
{
    // Newest change first.
    QList<AiDialogRepository::AiDialogTitle> historyDialogs;

    // Titles are compared in order, so a different position alone makes two states unequal.
    bool operator==(const AiHistoryState &other) const = default;
};

struct AiHistoryInitEvent
{
    bool operator==(const AiHistoryInitEvent &) const = default;
};
struct AiHistoryDeleteDialogEvent
{
    qint64 dialogId = 0;
    bool operator==(const AiHistoryDeleteDialogEvent &) const = default;
};
struct AiHistoryDeleteAllDialogsEvent
{
    bool operator==(const AiHistoryDeleteAllDialogsEvent &) const = default;
};
using AiHistoryEvent =
    std::variant<AiHistoryInitEvent, AiHistoryDeleteDialogEvent, AiHistoryDeleteAllDialogsEvent>;

// "AiHistoryEvent.init()", "AiHistoryEvent.deleteDialog(dialogId: 3)", ...
QString toString(const AiHistoryEvent &event);

// Every stored conversation; read when the screen opens and after each deletion. Deletions are
// for good and announce nothing.
class AiHistoryBloc : public Bloc<AiHistoryEvent, AiHistoryState>
{
public:
    explicit AiHistoryBloc(std::shared_ptr<AiDialogRepository> repo, QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(AiHistoryEvent event) override;

private:
    // May be null; events then do nothing.
    std::shared_ptr<AiDialogRepository> m_repo;
};
