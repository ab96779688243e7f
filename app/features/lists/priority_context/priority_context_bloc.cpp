#include "features/lists/priority_context/priority_context_bloc.h"

#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/add_context_usecase.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/list_object_actions.h"
#include "features/lists/priority_context/get_counters_info_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"

PriorityContextBloc::PriorityContextBloc(std::optional<QString> routeId,
                                         PriorityContextDependencies dependencies,
                                         std::shared_ptr<ListObjectActions> actions, QObject *parent)
    : VisibilityAwareBloc(PriorityContextState {}, QString::fromLatin1(routePath), std::move(routeId),
                          dependencies.lists.routeVisibility, parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{
    DataChangeNotifier::addChangeListener(this, [this](QVObjectType, ::EventType) {
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        add(PriorityContextRequestDataEvent {});
    });
}

PriorityContextBloc::~PriorityContextBloc()
{
    close();
}

void PriorityContextBloc::close()
{
    // Also after a close through the base (`dispose`): no change may reach a destroyed holder.
    DataChangeNotifier::removeChangeListener(this);
    if (!isClosed())
        VisibilityAwareBloc::close();
}

GetWithoutPriorityListUseCase &PriorityContextBloc::getItems()
{
    if (!m_getItems)
        m_getItems = std::make_unique<GetWithoutPriorityListUseCase>(m_deps.lists);
    return *m_getItems;
}

GetCountersInfoUseCase &PriorityContextBloc::getCountersInfo()
{
    if (!m_getCountersInfo)
        m_getCountersInfo = std::make_unique<GetCountersInfoUseCase>(m_deps);
    return *m_getCountersInfo;
}

QCoro::Task<PriorityContextState> PriorityContextBloc::readContent(PriorityContextState current)
{
    ++m_reads;
    current.counters = co_await getCountersInfo().call();
    current.activePriorityContexts = co_await getCountersInfo().activePriorityContexts();
    // The matrix's counters take a few milliseconds, the list under it far longer: before the
    // first list the matrix is shown on its own. Later reads show both at once, so that a counter
    // never grows while the row that made it grow is still listed.
    if (current.isLoading && !isClosed())
        publish(current);
    const std::shared_ptr<const ListInfo> list = co_await getItems().call();
    current.isLoading = false;
    current.sections = list->sections;
    current.items = list->items;
    co_return current;
}

QCoro::Task<> PriorityContextBloc::onEvent(PriorityContextEvent event)
{
    if (std::holds_alternative<PriorityContextRequestDataEvent>(event)) {
        m_refreshQueued = false;
        if (deferEventIfNotVisible(event))
            co_return;
        const auto &settings = MissingListDependencyException::check(m_deps.lists.settings, "the settings");
        PriorityContextState next = state();
        next.isHiddenHint = co_await settings->isHiddenPriorityHint();
        publish(co_await readContent(std::move(next)));
        co_return;
    }
    if (std::holds_alternative<PriorityContextHideHintEvent>(event)) {
        const auto &settings = MissingListDependencyException::check(m_deps.lists.settings, "the settings");
        co_await settings->setPriorityHintHidden(true);
        PriorityContextState next = state();
        next.isHiddenHint = true;
        publish(std::move(next));
        co_return;
    }
    co_await runAction(std::move(event));
    // An action whose own broadcast queued a re-read leaves the reading to it.
    if (m_refreshQueued || isClosed())
        co_return;
    publish(co_await readContent(state()));
}

QCoro::Task<> PriorityContextBloc::runAction(PriorityContextEvent event)
{
    if (auto *drop = std::get_if<PriorityContextAddPriorityEvent>(&event)) {
        const bool isProject = dynamic_cast<const ProjectItemInfo *>(drop->item.get()) != nullptr;
        co_await AddContextUsecase(m_deps.commands, drop->item->uuid, drop->contextUuid,
                                   isProject ? QVObjectType::project : QVObjectType::task)
            .exec();
        co_return;
    }
    if (!m_actions)
        co_return;
    if (auto *remove = std::get_if<PriorityContextDeleteEvent>(&event)) {
        co_await m_actions->deleteObject(remove->item);
        co_await SoundEffect::play(m_deps.lists.settings, QStringLiteral("assets/sounds/delete.wav"));
    } else if (auto *completion = std::get_if<PriorityContextToggleCompletionEvent>(&event)) {
        // The sound follows the row's state before the toggle.
        const CompletionSoundUsecase sound(*completion->item);
        co_await m_actions->toggleCompletion(completion->item, completion->completionDate);
        co_await sound.exec(m_deps.lists.settings);
    } else if (auto *favorite = std::get_if<PCToggleFavoriteEvent>(&event)) {
        co_await m_actions->toggleFavorite(favorite->item);
    } else if (auto *skip = std::get_if<PCToggleRepetitionSkippedEvent>(&event)) {
        co_await m_actions->toggleRepetitionSkipped(skip->taskUuid, skip->isSkipped, skip->eventDate);
    }
}

void PriorityContextBloc::publish(PriorityContextState next)
{
    if (next == state())
        return;
    emit(std::move(next));
}
