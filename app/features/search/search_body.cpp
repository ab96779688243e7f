/*
 * Shows the search state as a filter bar above a paged list and sends what the user does back to
 * the bloc as events. The list calls buildRow() for each item, which finds out the item's kind,
 * attaches the callbacks and menus for it, and hands over to the row factory. When there is a
 * search text, the title and memo are replaced by highlighted versions. The widgets change no data
 * themselves: a tap becomes an event, and the rows follow when render() receives a new state.
 */
#include "features/search/search_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/move_to_another_project.h"
#include "features/lists/common/row_palette.h"
#include "features/search/highlighted_text.h"
#include "features/search/search_bloc.h"
#include "features/search/search_filter_bar.h"
#include "features/search/search_row_menus.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Uuids of the contexts for which buildRow() passes false as the second argument of the context
// row.
const QStringList contextsWithoutSwipe = { QStringLiteral("priority"),  QStringLiteral("priority1"),
                                           QStringLiteral("priority2"), QStringLiteral("priority3"),
                                           QStringLiteral("priority4"), QStringLiteral("color") };

QWidget *highlighted(const QString &text, const QString &searchText, bool grayed)
{
    // A grayed title has the same colour in both themes, so it does not need to follow theme
    // changes.
    if (grayed)
        return new HighlightedText(text, searchText, 15, QFont::DemiBold, QColor::fromRgba(RowPalette::grey));
    // Starts with the dark theme's colour; the callback below sets the one that fits the current
    // theme whenever it runs.
    auto *title = new HighlightedText(text, searchText, 15, QFont::DemiBold, RowPalette::titleText(true));
    ThemeHolder::follow(title, [title] {
        // Changing a copy of the label's palette keeps its other roles. Only the text between the
        // hits changes colour, since hits carry their own colour in the rich text.
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, RowPalette::titleText(ui::isDarkMode(title)));
        title->setPalette(palette);
    });
    return title;
}

QWidget *highlightedMemo(const std::optional<QString> &memo, const QString &searchText)
{
    // A null result means there is no memo line to show, so callers must expect it.
    // titleWithMemo() then leaves the title alone in its column.
    if (!memo || memo->isEmpty())
        return nullptr;
    return new HighlightedText(*memo, searchText, 12, QFont::Normal, QColor::fromRgba(RowPalette::darkGrey));
}

// Title with the memo under it, for the rows that have no footer.
QWidget *titleWithMemo(const ListItemInfo &row, const QString &searchText)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(highlighted(row.title, searchText, false));
    if (QWidget *memo = highlightedMemo(row.memo, searchText))
        column->addWidget(memo);
    return block;
}

// The day a completion toggle concerns, and the day of a skip toggle.
std::optional<QDateTime> completionDateOf(const DatesContainerItem &row)
{
    // A row completed on 3 May but due on 1 May gives 3 May; while still open it gives 1 May. The
    // result is empty when the chosen date is not set.
    return row.completed ? row.completionDate : row.endDate;
}

} // namespace

SearchBody::SearchBody(SearchBloc *bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    m_filterBar = new SearchFilterBar([this](SearchFilter filter) {
        if (m_bloc)
            m_bloc->add(SearchFilterChangedEvent { filter });
    });
    column->addWidget(m_filterBar);

    ListPage::Options options;
    if (m_bloc)
        options.appBloc = m_bloc->services().appBloc;
    // The builder reads the search text kept by render() at the moment a row is built, not when
    // the page is set up.
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [] {
        auto *label = new QLabel(translate(QStringLiteral("no_data_to_display")));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    options.onLoadMore = [this] {
        if (m_bloc)
            m_bloc->add(SearchLoadMoreDataEvent {});
    };
    options.onReload = [this] {
        if (m_bloc)
            m_bloc->add(SearchRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options));
    column->addWidget(m_page, 1);

    // Comes last because render() writes to both the filter bar and the list. The current state is
    // drawn once by hand, and pageShown() follows the listener so that the states its read leads
    // to are received.
    if (m_bloc) {
        m_bloc->listen(this, [this](const SearchState &state) { render(state); });
        render(m_bloc->state());
        m_bloc->pageShown();
    }
}

void SearchBody::render(const SearchState &state)
{
    // Must be stored before setContent(), since the rows built from the new items take their
    // highlighting from it. In the other order they could show the hits of the previous text.
    m_searchText = state.searchText;
    m_filterBar->setSelected(state.filter);
    m_page->setContent(state.isLoading, {}, state.items);
}

QWidget *SearchBody::buildRow(const ListItemRef &item)
{
    // Row callbacks can run after the bloc is gone. The guarded pointer is null by then, and
    // send() drops the event.
    const QPointer<SearchBloc> bloc = m_bloc;
    const auto send = [bloc](SearchEvent event) {
        if (bloc)
            bloc->add(std::move(event));
    };
    // A copy, so that builders called later still highlight the text this row was built for, even
    // if a newer one has been rendered.
    const std::optional<QString> searchText = m_searchText;
    ObjectRowOptions options;
    // Capturing the item shares its ownership, so it stays alive as long as a callback may need
    // it.
    options.onFavorite = [send, item] { send(SearchToggleFavoriteEvent { item }); };

    if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(item)) {
        options.onDelete = [send, item] { send(SearchDeleteEvent { item }); };
        // Folder and context rows take the memo inside the title block, whereas projects and tasks
        // put it in the footer. Without a search text no builder is set.
        if (searchText)
            options.titleBuilder = [folder, searchText] { return titleWithMemo(*folder, *searchText); };
        SearchRowMenus::FolderActions actions;
        const QString uuid = folder->uuid;
        actions.edit = [this, uuid] {
            EditorRequest request;
            request.objectType = QVObjectType::folder;
            request.uuid = uuid;
            ListRowActions::showEditor(this, request);
        };
        actions.copy = ListRowActions::copyAction(this, *folder);
        actions.remove = [send, item] { send(SearchDeleteEvent { item }); };
        options.contextMenuEntries = SearchRowMenus::folderMenu(*folder, actions);
        return ListItemsFactory::folder(folder, std::move(options));
    }
    if (auto context = std::dynamic_pointer_cast<const ContextItemInfo>(item)) {
        options.onDelete = [send, item] { send(SearchDeleteEvent { item }); };
        if (searchText)
            options.titleBuilder = [context, searchText] { return titleWithMemo(*context, *searchText); };
        return ListItemsFactory::context(context, !contextsWithoutSwipe.contains(context->uuid),
                                         std::move(options));
    }
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        const auto date = completionDateOf(*project);
        options.onComplete = [send, item, date] { send(SearchToggleCompletionEvent { item, date }); };
        // Cancelled projects and the two projects with these fixed uuids get no slide actions.
        options.useSlidableActions =
            project->uuid != u"vorn_box" && project->uuid != u"1_step_actions" && !project->cancelled;
        if (searchText) {
            const bool grayed = project->completed;
            // The text can be dereferenced here because the builder is only set when there is one.
            options.titleBuilder = [project, searchText, grayed] {
                return highlighted(project->title, *searchText, grayed);
            };
            options.footerBuilder = [project, searchText] {
                return highlightedMemo(project->memo, *searchText);
            };
        }
        return ListItemsFactory::project(project, std::move(options));
    }
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        const auto date = completionDateOf(*task);
        // Same choice as completionDateOf(), but decided by the skipped flag: undoing a skip needs
        // the day stored on the row, while a new skip concerns the end date.
        const auto skipDate = task->isSkipped ? task->completionDate : task->endDate;
        const QString uuid = task->uuid;
        const bool isSkipped = task->isSkipped;
        // These callbacks are named because the row and its context menu share them, so both send
        // exactly the same events.
        const auto complete = [send, item, date] { send(SearchToggleCompletionEvent { item, date }); };
        const auto skip = [send, uuid, isSkipped, skipDate] {
            // A row without a date sends a null QDateTime, as the event takes a plain date and not
            // an optional one.
            send(SearchToggleRepetitionSkippedEvent { uuid, isSkipped, skipDate.value_or(QDateTime()) });
        };
        const auto remove = [send, item] { send(SearchDeleteEvent { item }); };
        options.onComplete = complete;
        options.onSkip = skip;
        options.onDelete = remove;
        options.useSlidableActions = false;
        if (searchText) {
            const bool grayed = task->completed;
            options.titleBuilder = [task, searchText, grayed] {
                return highlighted(task->title, *searchText, grayed);
            };
            options.footerBuilder = [task, searchText] { return highlightedMemo(task->memo, *searchText); };
        }
        // The menu is put together when it is opened, which can be long after the row was built,
        // so the body is held by a guarded pointer.
        const QPointer<SearchBody> self(this);
        options.onShowContextMenu = [self, task, complete, skip, remove, send, item] {
            SearchRowMenus::TaskActions actions;
            actions.toggleCompletion = complete;
            // Left unset for a task that does not recur, as it has no repetition to skip.
            if (task->isRecurring)
                actions.toggleRepetitionSkipped = skip;
            actions.edit = [self, task] {
                EditorRequest request;
                request.objectType = QVObjectType::task;
                request.uuid = task->uuid;
                request.endDate = task->endDate;
                request.selectedDate = task->endDate;
                ListRowActions::showEditor(self, request);
            };
            actions.toggleFavorite = [send, item] { send(SearchToggleFavoriteEvent { item }); };
            // An empty project uuid stands for both a task without project info and project info
            // without a uuid.
            actions.moveToOtherProject = [self, task] {
                if (self)
                    moveToAnotherProject(self, task->uuid,
                                         task->projectInfo ? task->projectInfo->uuid.value_or(QString())
                                                           : QString());
            };
            actions.convertToProject = ListRowActions::taskConversion(self, task);
            // A recurring task is copied with the day of the occurrence the row shows.
            actions.copy =
                ListRowActions::copyAction(self, *task, task->isRecurring ? task->endDate : std::nullopt);
            actions.remove = remove;
            return SearchRowMenus::taskMenu(*task, actions);
        };
        return ListItemsFactory::task(task, std::move(options));
    }
    // Reached when none of the four casts fits, which includes a null item. A new kind of search
    // row needs its own branch above.
    throw std::logic_error("A search row of an unknown kind");
}
