/*
 * Builds the trash page and ties it to its bloc. The list's callbacks send load, load-more and
 * restore events to the bloc, and each state that comes back is handed whole to the ListPage,
 * which asks the builders here for header, section headings, rows and placeholder. A tap on a row
 * does not restore at once: it opens a confirmation, and only a "yes" adds the restore event.
 * Callbacks that may run late hold the bloc through QPointer, since it can be gone by then.
 */
#include "features/trash_bin/trash_bin_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/row_palette.h"
#include "features/trash_bin/trash_bin_bloc.h"
#include "features/trash_bin/trash_bin_placeholder.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr char16_t deletedGlyph = 0xE839;
// In pixels, like headerIconSize below.
constexpr int leadingGlyphSize = 22; // as the check box it stands for
constexpr int headerIconSize = 28;

// Takes its arguments by value, so the coroutine keeps its own copies while the dialog is open and
// the row that was tapped may disappear meanwhile.
QCoro::Task<> askToRestore(QPointer<QWidget> context, QPointer<TrashBinBloc> bloc, QVObjectType type,
                           QString uuid)
{
    co_await showConfirmationDialog(
        context, translate(QStringLiteral("restore_dialog_text")),
        [bloc, type, uuid] {
            // Checked when the user confirms, not when the dialog opens: the screen may have been
            // left in between.
            if (bloc)
                bloc->add(TrashBinRestoreObjectEvent { type, uuid });
        },
        translate(QStringLiteral("restore_dialog_title")), translate(QStringLiteral("yes_restore")),
        translate(QStringLiteral("cancel_title")));
}

// A row without swipe actions, menus or controls; a tap asks before restoring.
QWidget *trashRow(QWidget *screen, TrashBinBloc *bloc, const ListItemRef &item)
{
    // One set of options is filled here and moved into whichever factory matches the item; only
    // `onTap`, and for tasks the leading glyph, differ by kind.
    ObjectRowOptions options;
    options.actionsEnabled = false;
    options.useSlidableActions = false;
    const QPointer<QWidget> context(screen);
    const QPointer<TrashBinBloc> holder(bloc);
    // Makes the tap handler for one object. Type and uuid are bound now, so the handler does not
    // need the item again; the dialog then runs detached because a tap has nothing to await it.
    const auto tapFor = [context, holder](QVObjectType type, QString uuid) {
        return [context, holder, type, uuid] {
            AppErrorZone::runDetached(askToRestore(context, holder, type, uuid));
        };
    };
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        options.onTap = tapFor(QVObjectType::task, task->uuid);
        // A deleted task cannot be completed here: the bin's glyph stands where the check box was.
        options.leadingBuilder = [](bool) -> QWidget * {
            // Created with an invalid colour; the theme callback supplies the grey and renews it
            // when the theme changes.
            auto *view = new GlyphView(QChar(deletedGlyph), leadingGlyphSize, QColor());
            ThemeHolder::follow(view,
                                [view] { view->setColor(RowPalette::mutedGrey(ui::isDarkMode(view))); });
            return view;
        };
        return ListItemsFactory::task(task, std::move(options));
    }
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        options.onTap = tapFor(QVObjectType::project, project->uuid);
        return ListItemsFactory::project(project, std::move(options));
    }
    if (auto contextRow = std::dynamic_pointer_cast<const ContextItemInfo>(item)) {
        options.onTap = tapFor(QVObjectType::context, contextRow->uuid);
        return ListItemsFactory::context(contextRow, false, std::move(options));
    }
    if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(item)) {
        options.onTap = tapFor(QVObjectType::folder, folder->uuid);
        return ListItemsFactory::folder(folder, std::move(options));
    }
    // A new kind of list item needs its own branch above, otherwise building its row ends here.
    throw std::logic_error("A trash row of an unknown kind");
}

} // namespace

TrashBinScreen::TrashBinScreen(TrashBinDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

TrashBinScreen::~TrashBinScreen()
{
    // The bloc is created in buildContent(), so it is still null if the content was never built.
    if (m_bloc)
        m_bloc->dispose();
}

// Creates the bloc first, because the builders and callbacks below capture it, then the page, then
// the subscription, and asks for data last.
QWidget *TrashBinScreen::buildContent()
{
    m_bloc = new TrashBinBloc(m_services);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 0);
    ListPage::Options options;
    // The `appBloc` getter is optional; without it the list gets a null pointer.
    options.appBloc = m_services.appBloc ? m_services.appBloc() : nullptr;
    options.headerBuilder = [] {
        // Read when the header is built, so the icon takes the palette's text colour of that
        // moment.
        const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
        return new ListHeader(translate(QStringLiteral("trash_bin")),
                              QIcon(DesktopIcons::pixmap(DesktopIcons::deleteBin, color, headerIconSize)));
    };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return trashRow(this, m_bloc, item); };
    options.placeholderBuilder = [] { return new TrashBinPlaceholder; };
    // The two callbacks below capture this guarded copy instead of `this`, so a late scroll or
    // reload does nothing once the bloc is destroyed.
    const QPointer<TrashBinBloc> bloc(m_bloc);
    options.onLoadMore = [bloc] {
        if (bloc)
            bloc->add(TrashBinLoadMoreDataEvent {});
    };
    options.onReload = [bloc] {
        if (bloc)
            bloc->add(TrashBinRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options));
    column->addWidget(m_page);
    m_bloc->listen(m_page, [page = m_page](const TrashBinState &state) {
        page->setContent(state.isLoading, state.sections, state.items);
    });
    // Puts the page in its loading state with no rows before the first answer; an empty list that
    // is not loading would mean an empty trash.
    m_page->setContent(true, {}, {});
    // Sent after listen(), so that the listener is in place for the states this request produces.
    m_bloc->add(TrashBinRequestDataEvent {});
    return body;
}
