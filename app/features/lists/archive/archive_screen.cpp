/*
 * Joins the archive's state holder, its list and its filter column in one screen. `buildBody`
 * makes the holder, so it has to run before the filter and request methods, which read it. A
 * filter button sends an event, the holder emits a state, and that state rebuilds the buttons with
 * the new selection.
 */
#include "features/lists/archive/archive_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/archive/archive_bloc.h"
#include "features/lists/archive/archive_body.h"
#include "features/lists/common/list_page.h"

// The base reads the navigation from `dependencies` before they are moved into the member, as
// bases are initialized first.
ArchiveScreen::ArchiveScreen(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QWidget *parent)
    : FilteredListScreen(dependencies.currentNavigation(), parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

// The holder is made without a parent, so it is disposed of here; it is null if the body was never
// built.
ArchiveScreen::~ArchiveScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *ArchiveScreen::buildBody(QWidget *panel)
{
    m_bloc = new ArchiveBloc(m_deps, m_actions);
    m_body = new ArchiveBody(m_bloc, m_deps.currentAppBloc(), panel);
    m_bloc->listen(this, [this](const ArchiveState &) { rebuildFilterBar(); });
    return m_body;
}

ArchiveBloc *ArchiveScreen::bloc() const
{
    return m_bloc;
}

int ArchiveScreen::currentFilter() const
{
    // The enum's value, not the button's place: folders are 3 here but come second in the column.
    return int(m_bloc->state().listType);
}

QList<VNavBarButtonData> ArchiveScreen::filterButtons() const
{
    const ArchiveListType current = m_bloc->state().listType;
    const QPointer<ArchiveBloc> bloc = m_bloc;
    const auto button = [bloc, current](const char *key, DesktopIcon icon, ArchiveListType type) {
        return VNavBarButtonData { translate(QString::fromLatin1(key)), icon, current == type, [bloc, type] {
                                      if (bloc)
                                          bloc->add(ArchiveChangeListTypeEvent { type });
                                  } };
    };
    return { button("all_title", DesktopIcon::of(DesktopIcons::archive), ArchiveListType::all),
             button("categories_title", DesktopIcon::ofGlyph(0xE80E), ArchiveListType::category),
             button("projects_title", DesktopIcon::ofGlyph(0xE808), ArchiveListType::project),
             button("tasks_title", DesktopIcon::ofGlyph(0xE84B), ArchiveListType::task) };
}

QWidget *ArchiveScreen::listWidget() const
{
    return m_body->listPage();
}

void ArchiveScreen::requestData()
{
    m_bloc->add(ArchiveRequestDataEvent {});
}
