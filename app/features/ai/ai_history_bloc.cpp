/*
 * Turns each event into repository work followed by a fresh read of the titles: a deletion deletes
 * first, the init event goes straight to the read. The shown list is never edited in place.
 */
#include "features/ai/ai_history_bloc.h"

#include <QtCore/QPointer>

QString toString(const AiHistoryEvent &event)
{
    if (std::holds_alternative<AiHistoryInitEvent>(event))
        return QStringLiteral("AiHistoryEvent.init()");
    if (auto *remove = std::get_if<AiHistoryDeleteDialogEvent>(&event))
        return QStringLiteral("AiHistoryEvent.deleteDialog(dialogId: %1)").arg(remove->dialogId);
    return QStringLiteral("AiHistoryEvent.deleteAllDialogs()");
}

AiHistoryBloc::AiHistoryBloc(std::shared_ptr<AiDialogRepository> repo, QObject *parent)
    : Bloc(AiHistoryState {}, parent)
    , m_repo(std::move(repo))
{ }

QCoro::Task<> AiHistoryBloc::onEvent(AiHistoryEvent event)
{
    // This object may be deleted while a co_await is suspended. The guard reveals that, and the
    // local `repo` keeps the repository alive without touching a member.
    QPointer<AiHistoryBloc> guard(this);
    const std::shared_ptr<AiDialogRepository> repo = m_repo;
    // A shell made without storage shows no history.
    if (!repo)
        co_return;
    if (auto *remove = std::get_if<AiHistoryDeleteDialogEvent>(&event))
        co_await repo->deleteAiDialogById(remove->dialogId);
    else if (std::holds_alternative<AiHistoryDeleteAllDialogsEvent>(event))
        co_await repo->deleteAllAiDialogs();
    if (!guard)
        co_return;
    const QList<AiDialogRepository::AiDialogTitle> titles = co_await repo->getAiDialogTitles();
    // An unchanged list is not emitted, which spares the listeners a rebuild.
    if (guard && !(titles == state().historyDialogs))
        emit(AiHistoryState { titles });
}
