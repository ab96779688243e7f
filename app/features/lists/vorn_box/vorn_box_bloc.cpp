/*
 * Reads and patches the inbox's rows through one use case, made at the first read and kept for
 * later patches. An opening read returns the first screen and, if that is not the whole list,
 * queues a second step for the rest. A task change is patched into the rows at hand, and an empty
 * optional says that no patch could be made.
 */
#include "features/lists/vorn_box/vorn_box_bloc.h"

#include "features/lists/common/get_project_list_use_case.h"

// The base is initialised before m_deps, so it still reads `dependencies` intact; the move into
// m_deps comes after.
VornBoxBloc::VornBoxBloc(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                         QObject *parent)
    : ListHolderBloc(
          VornBoxState {}, QString::fromLatin1(routePath), std::nullopt, dependencies.routeVisibility,
          *dependencies.changes, std::move(actions), dependencies.settings,
          [](QVObjectType type) { return type != QVObjectType::folder; }, parent)
    , m_deps(std::move(dependencies))
{ }

VornBoxBloc::~VornBoxBloc() = default;

QCoro::Task<VornBoxState> VornBoxBloc::readState(VornBoxState current)
{
    if (!m_getProjectList)
        m_getProjectList = std::make_unique<GetProjectListUseCase>(QString::fromLatin1(projectUuid), m_deps);
    // An opening screen shows its first screen at once; later reads replace the rows whole, so
    // that rows scrolled to keep their look.
    if (!current.isLoading) {
        const std::shared_ptr<const ListInfo> list = co_await m_getProjectList->call();
        co_return VornBoxState { false, list->sections, list->items };
    }
    GetProjectListUseCase::FirstScreen first = co_await m_getProjectList->getFirstScreen();
    if (!first.whole) {
        // The step makes its own use case from copied dependencies and so does not use this
        // holder's members after a suspension. It replaces only the rows of the state passed to
        // it.
        completeLater([deps = m_deps](VornBoxState shown) -> QCoro::Task<VornBoxState> {
            GetProjectListUseCase useCase(QString::fromLatin1(projectUuid), deps);
            const std::shared_ptr<const ListInfo> whole = co_await useCase.call();
            shown.sections = whole->sections;
            shown.items = whole->items;
            co_return shown;
        });
    }
    co_return VornBoxState { false, first.info->sections, first.info->items };
}

QCoro::Task<std::optional<VornBoxState>> VornBoxBloc::patchState(VornBoxState current, DataChange change)
{
    // Rows show what other kinds hold (contexts, checklists, occurrences): only task changes are
    // patched.
    for (std::size_t i = 0; i < QVEnumTraits<QVObjectType>::names.size(); ++i) {
        // The index stands for the enumerator, so the kinds must be numbered from 0 without gaps,
        // in step with `names`.
        const auto kind = static_cast<QVObjectType>(i);
        if (kind != QVObjectType::task && change.touches(kind))
            co_return std::nullopt;
    }
    // Without loaded rows or a use case from an earlier read there is nothing to patch.
    if (current.isLoading || !m_getProjectList)
        co_return std::nullopt;
    const QSet<QString> uuids = change.uuids(QVObjectType::task).value_or(QSet<QString>());
    const std::optional<GetProjectListUseCase::ChangedRows> fresh =
        co_await m_getProjectList->readRowsOf(uuids);
    if (!fresh)
        co_return std::nullopt;
    // The patch works on the rows in `current`, a copy owned by this coroutine, and can still come
    // back empty.
    std::optional<ListInfo> patched =
        m_getProjectList->patch({ current.sections, current.items }, uuids, *fresh);
    if (!patched)
        co_return std::nullopt;
    current.sections = std::move(patched->sections);
    current.items = std::move(patched->items);
    co_return current;
}
