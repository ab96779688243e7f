/*
 * Reads the tasks without context into the state the list shows. A state still loading gets the
 * first screen, and the whole list follows later if rows were left out; a state already loaded
 * gets the whole list in one read. A change made of tasks alone is tried as a patch of the held
 * rows, where nullopt asks for the whole read instead.
 */
#include "features/lists/contexts/no_context_bloc.h"

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"
#include "features/lists/contexts/with_patched_rows.h"

NoContextBloc::NoContextBloc(std::optional<QString> routeId, ObjectListDependencies dependencies,
                             std::shared_ptr<ListObjectActions> actions, QObject *parent)
    : ListHolderBloc(NoContextState {}, QString::fromLatin1(routePath), std::move(routeId),
                     dependencies.routeVisibility, *dependencies.changes, std::move(actions),
                     dependencies.settings, {}, parent)
    , m_deps(std::move(dependencies))
{ }

NoContextBloc::~NoContextBloc() = default;

GetNoContextListUseCase &NoContextBloc::getNoContextList()
{
    // Made on first use and kept as a member, so that it outlives the reads that suspend on it.
    if (!m_getNoContextList)
        m_getNoContextList = std::make_unique<GetNoContextListUseCase>(m_deps);
    return *m_getNoContextList;
}

QCoro::Task<NoContextState> NoContextBloc::readState(NoContextState current)
{
    // An opening screen shows its first screen at once; later reads replace the rows whole.
    if (current.isLoading) {
        GetNoContextListUseCase::FirstScreen first = co_await getNoContextList().getFirstScreen();
        if (!first.whole) {
            // The later read builds its own use case inside its coroutine, from copied
            // dependencies, so it does not share the member one. Only the sections and rows of the
            // state handed in are replaced.
            completeLater([deps = m_deps](NoContextState shown) -> QCoro::Task<NoContextState> {
                GetNoContextListUseCase useCase(deps);
                const std::shared_ptr<const ListInfo> whole = co_await useCase.call();
                shown.sections = whole->sections;
                shown.items = whole->items;
                co_return shown;
            });
        }
        co_return NoContextState { false, first.info->sections, first.info->items };
    }
    const std::shared_ptr<const ListInfo> list = co_await getNoContextList().call();
    co_return NoContextState { false, list->sections, list->items };
}

QCoro::Task<std::optional<NoContextState>> NoContextBloc::patchState(NoContextState current,
                                                                     DataChange change)
{
    // A change of a context, a project or anything else may move or retitle every row.
    if (current.isLoading)
        co_return std::nullopt;
    for (const QVObjectType kind : change.kinds()) {
        if (kind != QVObjectType::task)
            co_return std::nullopt;
    }
    const QSet<QString> uuids = change.uuids(QVObjectType::task).value_or(QSet<QString>());
    // The sections on show already have their titles, so only parents outside this set need a
    // title read.
    QSet<QString> parents;
    for (const ListSection &section : std::as_const(current.sections))
        parents.insert(section.id);
    const std::optional<GetNoContextListUseCase::ChangedRows> fresh =
        co_await getNoContextList().readRowsOf(uuids, std::move(parents));
    // `uuids` can be captured by reference because the patch runs before withPatchedRows returns.
    co_return withPatchedRows(
        std::move(current), fresh,
        [&uuids](const ListInfo &held, const GetNoContextListUseCase::ChangedRows &rows) {
            return GetNoContextListUseCase::patch(held, uuids, rows);
        });
}
