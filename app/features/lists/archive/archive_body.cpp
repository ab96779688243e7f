/*
 * Shows the archive's state as a list page and builds the rows with their menus. States from the
 * holder go into the page through `setContent`, and the page calls back for the header, section
 * headers, rows and reloads. Deletes and reloads travel the other way as events; this class takes
 * no row out itself but waits for the next state. The holder is kept in guarded pointers because
 * it can go before the widgets do.
 */
#include "features/lists/archive/archive_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "features/lists/archive/archive_bloc.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_builder.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr char16_t deleteGlyph = 0xE839;
constexpr int menuIconSize = 18;

QList<PopupMenuItemData> menu(const char *deleteKey, std::function<void()> copy, std::function<void()> remove)
{
    const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
    // Read before `copy` is moved from below: the order in which arguments are evaluated is not
    // fixed, so a test inside the call could find it already empty. An empty `copy` gives false.
    const bool canCopy = bool(copy);
    return { PopupMenuItemData(glyphIcon(QChar(IconHelper::copyGlyph), color, menuIconSize),
                               translate(QStringLiteral("action_copy")), std::move(copy), canCopy),
             PopupMenuDividerData(),
             PopupMenuItemData(glyphIcon(QChar(deleteGlyph), color, menuIconSize),
                               translate(QString::fromLatin1(deleteKey)), std::move(remove)) };
}

} // namespace

QList<PopupMenuItemData> ArchiveBody::taskMenu(std::function<void()> copy, std::function<void()> remove)
{
    return menu("delete_task_title", std::move(copy), std::move(remove));
}

QList<PopupMenuItemData> ArchiveBody::projectMenu(std::function<void()> copy, std::function<void()> remove)
{
    return menu("delete_project_title", std::move(copy), std::move(remove));
}

QList<PopupMenuItemData> ArchiveBody::folderMenu(std::function<void()> copy, std::function<void()> remove)
{
    return menu("delete_folder_title", std::move(copy), std::move(remove));
}

ArchiveBody::ArchiveBody(ArchiveBloc *bloc, AppBloc *appBloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    ListPage::Options options;
    options.appBloc = appBloc;
    options.headerBuilder = [] {
        const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
        return new ListHeader(translate(QStringLiteral("archive")),
                              QIcon(DesktopIcons::pixmap(DesktopIcons::archive, color, 28)));
    };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [] { return new QWidget; };
    options.onReload = [this] {
        if (m_bloc)
            m_bloc->add(ArchiveRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    const auto render = [this](const ArchiveState &state) {
        m_page->setContent(state.isLoading, state.sections, state.items);
    };
    bloc->listen(this, render);
    // Draws the state the holder already has, so the page needs no new emission to get its first
    // content.
    render(bloc->state());
}

QWidget *ArchiveBody::buildRow(const ListItemRef &item)
{
    const QPointer<ArchiveBloc> bloc = m_bloc;
    // Captures the guarded pointer and the item instead of `this`, so an action that fires after
    // the holder is gone does nothing, and the item lives as long as the action does.
    const std::function<void()> remove = [bloc, item] {
        if (bloc)
            bloc->add(ArchiveDeleteEvent { item });
    };
    ObjectRowOptions options;
    options.actionsEnabled = false;
    options.onDelete = remove;
    // The in-app clipboard copies the object (a pasted copy is never archived); a recurring task
    // is copied for the occurrence its row shows.
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        const std::function<void()> copy =
            ListRowActions::copyAction(this, *task, ListRowBuilder::copyDateOf(task));
        options.useSlidableActions = false;
        // The task menu is made when the callback runs, so its captions and icon colour are those
        // of that moment; project and folder rows get their entries together with the row.
        options.onShowContextMenu = [copy, remove] { return taskMenu(copy, remove); };
        return ListItemsFactory::task(task, std::move(options));
    }
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        options.useSlidableActions = false;
        options.contextMenuEntries = projectMenu(ListRowActions::copyAction(this, *project), remove);
        return ListItemsFactory::project(project, std::move(options));
    }
    if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(item)) {
        options.contextMenuEntries = folderMenu(ListRowActions::copyAction(this, *folder), remove);
        return ListItemsFactory::folder(folder, std::move(options));
    }
    // Reached for another kind of item and for a null one, since each cast then yields null; the
    // page still gets a widget to place.
    qWarning("The archive shows only folders, projects and tasks");
    return new QWidget;
}
