/*
 * Shows the state of the bloc as a page of task rows and turns what the user does on a row into
 * events for that bloc. The constructor hands the page its builders, then renders the present
 * state and each later one through the same function. Row callbacks and menu entries share their
 * actions, so both ways raise the same event. Editing, moving, converting and copying go through
 * shared helpers instead of the bloc.
 */
#include "features/lists/contexts/no_context_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/list_header.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_builder.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/move_to_another_project.h"
#include "features/lists/common/system_contexts.h"
#include "features/lists/contexts/no_context_bloc.h"
#include "features/lists/contexts/no_context_menu.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int noContextHeaderIconSize = 28;
constexpr int sectionIconSize = 22;

QColor iconColor()
{
    // Read when an icon is built, so each new icon takes the palette's text colour of that moment.
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QChar noContextGlyph()
{
    return IconHelper::contextIconBy(QString::fromUtf16(SystemContexts::noContextUuid));
}

} // namespace

NoContextBody::NoContextBody(NoContextBloc *bloc, AppBloc *appBloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    ListPage::Options options;
    options.appBloc = appBloc;
    options.headerBuilder = [] {
        return new ListHeader(translate(QStringLiteral("no_context_title")),
                              glyphIcon(noContextGlyph(), iconColor(), noContextHeaderIconSize));
    };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListHeader(section.title,
                              glyphIcon(IconHelper::projectIconBy(0), iconColor(), sectionIconSize));
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    // The bloc is not owned here and may be disposed before this widget goes, hence the check of
    // the QPointer.
    options.onReload = [this] {
        if (m_bloc)
            m_bloc->add(NoContextRequestDataEvent {});
    };
    // The page must exist before the first render below, which writes to `m_page`.
    m_page = new ListPage(std::move(options), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    const auto render = [this](const NoContextState &state) {
        m_page->setContent(state.isLoading, state.sections, state.items);
    };
    bloc->listen(this, render);
    // Shows the state the bloc already holds, so the page does not wait for the next change to get
    // its content.
    render(bloc->state());
}

QWidget *NoContextBody::buildRow(const ListItemRef &item)
{
    // A row of another type still gets a widget, an empty one, so the page's builder never returns
    // null.
    auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item);
    if (!task) {
        qWarning("The list of the tasks without context shows only tasks");
        return new QWidget;
    }
    // The callbacks below are stored in the row and its menu, so they hold a guarded pointer: once
    // the bloc is gone, `add` does nothing.
    const QPointer<NoContextBloc> bloc = m_bloc;
    const auto add = [bloc](NoContextEvent event) {
        if (bloc)
            bloc->add(std::move(event));
    };
    const QPointer<QWidget> owner(this);
    ObjectRowOptions options;
    options.useSlidableActions = false;
    options.onFavorite = [add, item] { add(NoContextToggleFavoriteEvent { item }); };
    options.onComplete = [add, item] { add(NoContextToggleCompletionEvent { item, std::nullopt }); };
    // The event carries the skipped flag and the date as this row shows them, since a recurring
    // task is one uuid with several occurrences.
    options.onSkip = [add, task] {
        add(NoContextToggleRepetitionSkippedEvent { task->uuid, task->isSkipped,
                                                    ListRowBuilder::skipDateOf(*task) });
    };
    options.onDelete = [add, item] { add(NoContextDeleteEvent { item }); };

    NoContextMenu::Actions actions;
    actions.complete = options.onComplete;
    actions.skip = options.onSkip;
    // The editor opens on the row's own end date, given both as the task's end and as the selected
    // date.
    actions.edit = [owner, task] {
        EditorRequest request;
        request.uuid = task->uuid;
        request.endDate = task->endDate;
        request.selectedDate = task->endDate;
        ListRowActions::editRow(owner, *task, request);
    };
    actions.toggleFavorite = options.onFavorite;
    actions.moveToOtherProject = [owner, task] {
        if (!owner)
            return;
        // The menu has closed over the row it was opened on: the picker drops down from there.
        QWidget *anchor = QApplication::widgetAt(QCursor::pos());
        // A task without a project, or with a project that has no uuid, passes an empty string.
        const QString project = task->projectInfo ? task->projectInfo->uuid.value_or(QString()) : QString();
        // The widget under the cursor serves as anchor only if it lies inside this body. With the
        // cursor over another window, or over none of the application's widgets, the picker is
        // anchored to the body itself.
        moveToAnotherProject(anchor && owner->isAncestorOf(anchor) ? anchor : owner.data(), task->uuid,
                             project);
    };
    actions.convertToProject = ListRowActions::taskConversion(owner, task);
    actions.copy = ListRowActions::copyAction(owner, *task, ListRowBuilder::copyDateOf(task));
    actions.remove = options.onDelete;
    // The entries are built each time the menu is asked for, from the task and actions captured
    // with the row.
    options.onShowContextMenu = [task, actions] { return NoContextMenu::entries(*task, actions); };
    return ListItemsFactory::task(task, std::move(options));
}

QWidget *NoContextBody::buildPlaceholder()
{
    // Held through a QPointer, so placeholder() gives null before the first build and after the
    // widget is destroyed.
    m_placeholder = new ListPlaceholder(
        translate(QStringLiteral("no_context_title")), translate(QStringLiteral("context_placeholder")),
        MethodLinks::article(QStringLiteral("contexts")), DesktopIcon::ofGlyph(noContextGlyph().unicode()));
    return m_placeholder;
}

ListPlaceholder *NoContextBody::placeholder() const
{
    return m_placeholder;
}
