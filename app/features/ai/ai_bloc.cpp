/*
 * Keeps the chosen personality and the titles of past AI dialogs in step with storage. Init reads
 * both; a personality change is written to the settings before it is shown; a deletion goes to the
 * repository, after which the titles are read again. A data change that touches AI dialogs adds
 * another init event, so changes made elsewhere show up too. Events that run to their end go
 * through publish().
 */
#include "features/ai/ai_bloc.h"

#include "core/domain/settings/app_settings.h"
#include "core/domain/util/data_change_notifier.h"

#include <QtCore/QPointer>

QString toString(const AiEvent &event)
{
    if (std::holds_alternative<AiInitEvent>(event))
        return QStringLiteral("AiEvent.init()");
    if (auto *changed = std::get_if<AiPersonalityChangedEvent>(&event))
        return QStringLiteral("AiEvent.personalityChanged(personality: %1)")
            .arg(AiPersonalities::toString(changed->personality));
    if (auto *remove = std::get_if<AiDeleteDialogEvent>(&event))
        return QStringLiteral("AiEvent.deleteDialog(dialogId: %1)").arg(remove->dialogId);
    return QStringLiteral("AiEvent.deleteAllDialogs()");
}

AiBloc::AiBloc(AiDependencies services, QObject *parent)
    : Bloc(AiState {}, parent)
    , m_services(std::move(services))
{
    m_services.changes->listen(this, [this](const DataChange &change) {
        if (change.touches(QVObjectType::aiDialog))
            add(AiInitEvent {});
    });
}

AiBloc::~AiBloc() = default;

// Emits only when something differs, so a reload that finds the same data does not make listeners
// rebuild.
void AiBloc::publish(AiState next)
{
    if (!(next == state()))
        emit(std::move(next));
}

QCoro::Task<> AiBloc::onEvent(AiEvent event)
{
    // The bloc can be destroyed while a co_await is pending. The guard is checked after each one,
    // before any member is used again.
    QPointer<AiBloc> guard(this);
    AiState next = state();
    if (std::holds_alternative<AiInitEvent>(event)) {
        const int index = co_await m_services.settings->value(AppSettingKeys::aiPersonalityIndex);
        if (!guard)
            co_return;
        const QList<AiDialogRepository::AiDialogTitle> titles =
            co_await m_services.repository->getAiDialogTitles();
        if (!guard)
            co_return;
        next.currentPersonality = AiPersonalities::fromIndexOrGeek(index);
        next.historyDialogs = titles;
    } else if (auto *changed = std::get_if<AiPersonalityChangedEvent>(&event)) {
        const AiPersonality personality = changed->personality;
        co_await m_services.settings->setValue(AppSettingKeys::aiPersonalityIndex,
                                               AiPersonalities::indexOf(personality));
        if (!guard)
            co_return;
        // Taken anew after the write, so a state published meanwhile is kept and only the
        // personality changes.
        next = state();
        next.currentPersonality = personality;
    } else {
        if (auto *remove = std::get_if<AiDeleteDialogEvent>(&event))
            co_await m_services.repository->deleteAiDialogById(remove->dialogId);
        else
            co_await m_services.repository->deleteAllAiDialogs();
        if (!guard)
            co_return;
        const QList<AiDialogRepository::AiDialogTitle> titles =
            co_await m_services.repository->getAiDialogTitles();
        if (!guard)
            co_return;
        // As above, the latest state is the base and only the titles are replaced.
        next = state();
        next.historyDialogs = titles;
    }
    publish(std::move(next));
}
