/*
 * Turns data reads, row drops and the closing of the hint into the states the priority matrix
 * screen shows. A first read publishes the counters alone, then returns the first screen of rows
 * and, if that is not the whole list, has a whole read follow it. Once `isLoading` is false, reads
 * go straight to the whole list, and a change of tasks alone is tried as a patch first. The
 * reading steps take a state by value, replace what they have read and pass the rest on.
 */
#include "features/lists/priority_context/priority_context_bloc.h"

#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/add_context_usecase.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/priority_context/get_counters_info_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"

// The base is built before `m_deps`, so it takes its parts of `dependencies` before the move
// empties them.
PriorityContextBloc::PriorityContextBloc(std::optional<QString> routeId,
                                         PriorityContextDependencies dependencies,
                                         std::shared_ptr<ListObjectActions> actions, QObject *parent)
    : ListHolderBloc(PriorityContextState {}, QString::fromLatin1(routePath), std::move(routeId),
                     dependencies.lists.routeVisibility, *dependencies.lists.changes, std::move(actions),
                     dependencies.lists.settings, {}, parent)
    , m_deps(std::move(dependencies))
{ }

PriorityContextBloc::~PriorityContextBloc() = default;

QCoro::Task<PriorityContextState> PriorityContextBloc::withCounters(PriorityContextDependencies deps,
                                                                    PriorityContextState current)
{
    GetCountersInfoUseCase counters(std::move(deps));
    GetCountersInfoUseCase::Counters read = co_await counters.read();
    current.counters = std::move(read.counts);
    current.activePriorityContexts = std::move(read.activeContexts);
    co_return current;
}

// Static, with its own copy of the dependencies, so a read still under way does not reach into the
// bloc.
QCoro::Task<PriorityContextState> PriorityContextBloc::readWhole(PriorityContextDependencies deps,
                                                                 PriorityContextState current)
{
    // `deps` is copied, not moved, because the list use case below still needs it.
    current = co_await withCounters(deps, std::move(current));
    GetWithoutPriorityListUseCase getItems(deps.lists);
    const GetWithoutPriorityListUseCase::FirstScreen list = co_await getItems.getWhole();
    current.isLoading = false;
    current.sections = list.info->sections;
    current.items = list.info->items;
    current.projectIds = list.projectIds;
    co_return current;
}

QCoro::Task<PriorityContextState> PriorityContextBloc::readState(PriorityContextState current)
{
    const auto &settings = m_deps.lists.settings;
    // The stored hint flag is read here alone; `readWhole` and `patchState` pass on the one they
    // were given.
    current.isHiddenHint = co_await settings->value(AppSettingKeys::priorityHintHidden);
    if (!current.isLoading)
        co_return co_await readWhole(m_deps, std::move(current));
    // The matrix's counters take a few milliseconds, the list under it far longer: before the
    // first list the matrix is shown on its own, then the list's first screen. Later reads, and
    // the whole list that follows the first screen, read the counters with the rows, so that a
    // counter never grows while the row that made it grow is still listed.
    current = co_await withCounters(m_deps, std::move(current));
    // The bloc may have been closed while the counters were read. `isLoading` is still true in
    // this state, and `current` is copied because the read goes on with it.
    if (!isClosed())
        publish(current);
    GetWithoutPriorityListUseCase getItems(m_deps.lists);
    const GetWithoutPriorityListUseCase::FirstScreen first = co_await getItems.getFirstScreen();
    current.isLoading = false;
    current.sections = first.info->sections;
    current.items = first.info->items;
    current.projectIds = first.projectIds;
    // The lambda captures the dependencies instead of `this`, and fills in the state it is handed,
    // not the one returned below.
    if (!first.whole)
        completeLater(
            [deps = m_deps](PriorityContextState shown) { return readWhole(deps, std::move(shown)); });
    co_return current;
}

QCoro::Task<PriorityContextState> PriorityContextBloc::readAfterAction(PriorityContextState current)
{
    return readWhole(m_deps, std::move(current));
}

QCoro::Task<std::optional<PriorityContextState>> PriorityContextBloc::patchState(PriorityContextState current,
                                                                                 DataChange change)
{
    // Without a first list there are no rows to patch, and a change that also names projects, for
    // example, is more than a task patch covers.
    if (current.isLoading || change.kinds() != QList<QVObjectType> { QVObjectType::task })
        co_return std::nullopt;
    GetWithoutPriorityListUseCase getItems(m_deps.lists);
    std::optional<ListInfo> patched = co_await getItems.patch(
        { current.sections, current.items }, change.uuids(QVObjectType::task).value_or(QSet<QString>()),
        current.projectIds);
    if (!patched)
        co_return std::nullopt;
    // As in a whole read, the counters are read with the rows.
    current = co_await withCounters(m_deps, std::move(current));
    // `projectIds` stays as it was: a patch replaces project rows but brings no new ids.
    current.sections = std::move(patched->sections);
    current.items = std::move(patched->items);
    co_return current;
}

QCoro::Task<> PriorityContextBloc::onExtraEvent(PriorityContextEvent event)
{
    if (auto *drop = std::get_if<PriorityContextAddPriorityEvent>(&event)) {
        const bool isProject = dynamic_cast<const ProjectItemInfo *>(drop->item.get()) != nullptr;
        // The write is awaited before the reread, so that the rows and counters read next already
        // reflect the new priority.
        co_await AddContextUsecase(m_deps.commands, drop->item->uuid, drop->contextUuid,
                                   isProject ? QVObjectType::project : QVObjectType::task)
            .exec();
        co_await rereadAfterAction();
    } else if (std::holds_alternative<PriorityContextHideHintEvent>(event)) {
        const auto &settings = m_deps.lists.settings;
        co_await settings->setValue(AppSettingKeys::priorityHintHidden, true);
        // The state is taken after the wait, so a list published while the setting was being
        // stored is not overwritten by an older one.
        PriorityContextState next = state();
        next.isHiddenHint = true;
        publish(std::move(next));
    }
}
