/*
 * Supplies the reads behind one level of the context tree: a full read, a read after a row action
 * and a patch for changed tasks. All three take their rows from one list use case, made on first
 * need and kept with the holder; the full read also asks a second use case for the header's
 * context. Each result is a complete state made from the current one or in place of it, and
 * std::nullopt from the patch means that no patched state was made.
 */
#include "features/lists/contexts/contexts_bloc.h"

#include "core/presentation/navigation/route_paths.h"
#include "features/lists/common/get_context_info_use_case.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/contexts/with_patched_rows.h"

// The base class is initialised before the members, so the path, the change source and the
// settings are taken from the parameters while they are still whole; the moves into the members
// come after. `dependencies.changes` is dereferenced here and must be set.
ContextsBloc::ContextsBloc(std::optional<QString> contextUuid, std::optional<QString> routeId,
                           ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                           QObject *parent)
    : ListHolderBloc(
          ContextsState {}, routePathOf(contextUuid), std::move(routeId), dependencies.routeVisibility,
          *dependencies.changes, std::move(actions), dependencies.settings,
          [](QVObjectType type) {
              return type == QVObjectType::context || type == QVObjectType::project ||
                  type == QVObjectType::task || type == QVObjectType::folder;
          },
          parent)
    , contextUuid(std::move(contextUuid))
    , m_deps(std::move(dependencies))
{ }

ContextsBloc::~ContextsBloc() = default;

QString ContextsBloc::routePathOf(const std::optional<QString> &contextUuid)
{
    if (!contextUuid)
        return RoutePaths::contexts.locationWith();
    return RoutePaths::context.locationWith({ *contextUuid });
}

// The use case is built from the uuid and the dependencies, neither of which is replaced later, so
// one instance serves the reads of this holder.
GetContextListUseCase &ContextsBloc::getContexts()
{
    if (!m_getContexts)
        m_getContexts = std::make_unique<GetContextListUseCase>(contextUuid, m_deps);
    return *m_getContexts;
}

GetContextInfoUseCase &ContextsBloc::getContextInfo()
{
    if (!m_getContextInfo)
        m_getContextInfo = std::make_unique<GetContextInfoUseCase>(contextUuid, m_deps.contexts);
    return *m_getContextInfo;
}

QCoro::Task<ContextsState> ContextsBloc::readState(ContextsState current)
{
    // An opening screen shows its first screen at once; later reads replace the rows whole, so
    // that rows scrolled to keep their look.
    std::shared_ptr<const ListInfo> list;
    if (current.isLoading) {
        GetContextListUseCase::FirstScreen first = co_await getContexts().getFirstScreen();
        list = std::move(first.info);
        // A first screen that already holds the whole list needs no second read.
        if (!first.whole) {
            completeLater(
                [uuid = contextUuid, deps = m_deps](ContextsState shown) -> QCoro::Task<ContextsState> {
                    // The later read works from its own copies of the uuid and dependencies and
                    // its own use case, not from the holder's members.
                    GetContextListUseCase useCase(uuid, deps);
                    const std::shared_ptr<const ListInfo> whole = co_await useCase.get();
                    // Only the rows are replaced in the state handed in, so the header and loading
                    // flag it has by then are kept.
                    shown.sections = whole->sections;
                    shown.items = whole->items;
                    co_return shown;
                });
        }
    } else {
        list = co_await getContexts().get();
    }
    std::shared_ptr<const ContextItemInfo> info = co_await getContextInfo().call();
    // Setting isLoading to false here is what sends the next readState down the whole-list branch.
    co_return ContextsState { false, std::move(info), list->sections, list->items };
}

// Only an opened context that has finished loading can be patched; the root gives std::nullopt for
// any change. A change naming just two tasks under an opened context reads rows for those two
// uuids and leaves the header as it was.
QCoro::Task<std::optional<ContextsState>> ContextsBloc::patchState(ContextsState current, DataChange change)
{
    // A change of a context, a project or a folder may alter every row and every count.
    if (current.isLoading || !contextUuid || change.touches(QVObjectType::context) ||
        change.touches(QVObjectType::project) || change.touches(QVObjectType::folder))
        co_return std::nullopt;
    const QSet<QString> uuids = change.uuids(QVObjectType::task).value_or(QSet<QString>());
    // The same uuids go to this read and to the patch below, which has to know which tasks were
    // asked about and not just which rows came back.
    const std::optional<GetContextListUseCase::ChangedRows> fresh = co_await getContexts().readRowsOf(uuids);
    co_return withPatchedRows(std::move(current), fresh,
                              [&uuids](const ListInfo &held, const GetContextListUseCase::ChangedRows &rows) {
                                  return GetContextListUseCase::patch(held, uuids, rows);
                              });
}

QCoro::Task<ContextsState> ContextsBloc::readAfterAction(ContextsState current)
{
    // The list is read whole even when the action touched a single row.
    const std::shared_ptr<const ListInfo> list = co_await getContexts().get();
    current.sections = list->sections;
    current.items = list->items;
    co_return current;
}
