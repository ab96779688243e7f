/*
 * Builds the screen's content and links it to the bloc in both directions. Clicks, drops and row
 * actions become events added to the bloc, while cell and help clicks navigate directly; each
 * published state comes back through `render`, which hands the counters to the matrix and the rows
 * to the list page. The page calls `buildRow` for its row widgets. The matrix and the page must
 * both exist before the first `render`.
 */
#include "features/lists/priority_context/priority_context_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/method_links.h"
#include "features/lists/priority_context/priority_context_bloc.h"
#include "features/lists/priority_context/priority_matrix.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <QtWidgets/QVBoxLayout>

namespace {

// Draws the SVG at the screen's pixel density. The pixmap is sized in device pixels while the
// painter works in logical ones: at ratio 2, a 100 by 40 drawing gets a 200 by 80 pixmap and is
// still painted into 100 by 40.
QPixmap dragPicture()
{
    QSvgRenderer renderer(QStringLiteral(":/assets/images/drag/feedback.svg"));
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QSize size = renderer.defaultSize();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

} // namespace

PriorityContextBody::PriorityContextBody(PriorityContextBloc *bloc, AppBloc *appBloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    // The handlers hold a guarded pointer, so one that is called after the bloc is gone does
    // nothing.
    const QPointer<PriorityContextBloc> holder = bloc;
    const auto add = [holder](PriorityContextEvent event) {
        if (holder)
            holder->add(std::move(event));
    };
    PriorityMatrix::Handlers handlers;
    handlers.openCell = [self = QPointer<QWidget>(this)](PriorityType type) {
        ListRowActions::openLocation(self.data(),
                                     RoutePaths::context.locationWith({ PriorityTypes::contextUuid(type) }));
    };
    handlers.dropOnCell = [add](const ListItemRef &row, QString contextUuid) {
        add(PriorityContextAddPriorityEvent { row, std::move(contextUuid) });
    };
    handlers.hideHint = [add] { add(PriorityContextHideHintEvent {}); };
    handlers.openHelp = [] {
        LinksHelper::openLinkDetached(MethodLinks::article(QStringLiteral("contexts")));
    };
    m_matrix = new PriorityMatrix(std::move(handlers), this);

    ListPage::Options options;
    options.appBloc = appBloc;
    options.isReorderable = true;
    // Rows carry themselves, so they can be dropped on a cell.
    options.canDrag = [](const QString &, QVObjectType) { return true; };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    // The page asks for the placeholder when it needs one; the guarded member follows the latest
    // and turns null when that widget is deleted.
    options.placeholderBuilder = [this] {
        m_placeholder = new ListPlaceholder(translate(QStringLiteral("priority_title")),
                                            translate(QStringLiteral("context_placeholder")),
                                            MethodLinks::article(QStringLiteral("contexts")));
        return m_placeholder.data();
    };
    options.onReload = [add] { add(PriorityContextRequestDataEvent {}); };
    m_page = new ListPage(std::move(options), this);
    ReorderableList *reorder = m_page->listView()->reorderableList();
    // Above the list is the matrix: a row dragged up there leaves the list.
    reorder->setOutsideTest([page = QPointer<ListPage>(m_page)](QPoint pointer) {
        return page && pointer.y() < page->mapToGlobal(QPoint(0, 0)).y();
    });
    reorder->setOutsidePicture(dragPicture(), dragHotSpot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ListHeader(translate(QStringLiteral("priority_title"))));
    layout->addWidget(m_matrix);
    // The stretch gives the spare height to the list; the header and matrix get none of it.
    layout->addWidget(m_page, 1);

    bloc->listen(this, [this](const PriorityContextState &state) { render(state); });
    // Shows the state the bloc already holds, without waiting for the next one to be published.
    render(bloc->state());
}

// Null until the page has asked for a placeholder, and again once that widget is deleted.
ListPlaceholder *PriorityContextBody::placeholder() const
{
    return m_placeholder;
}

void PriorityContextBody::render(const PriorityContextState &state)
{
    m_matrix->setContent(state.counters, state.activePriorityContexts, state.isHiddenHint);
    m_page->setContent(state.isLoading, state.sections, state.items);
}

// Chooses the row widget by the item's runtime type. The callbacks capture the item's shared
// pointer, so it stays valid for as long as the row can call them.
QWidget *PriorityContextBody::buildRow(const ListItemRef &item)
{
    const QPointer<PriorityContextBloc> bloc = m_bloc;
    const auto add = [bloc](PriorityContextEvent event) {
        if (bloc)
            bloc->add(std::move(event));
    };
    ObjectRowOptions options;
    options.onFavorite = [add, item] { add(PCToggleFavoriteEvent { item }); };
    options.onDelete = [add, item] { add(PriorityContextDeleteEvent { item }); };
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        // Only open rows are listed: the completion command picks the occurrence.
        options.onComplete = [add, item] {
            add(PriorityContextToggleCompletionEvent { item, std::nullopt });
        };
        // A skipped task is identified by its completion date, an open one by its end date; if
        // that date is missing, a null QDateTime is sent.
        options.onSkip = [add, task] {
            add(PCToggleRepetitionSkippedEvent {
                task->uuid, task->isSkipped,
                (task->isSkipped ? task->completionDate : task->endDate).value_or(QDateTime()) });
        };
        return ListItemsFactory::task(task, std::move(options));
    }
    // A project gets no skip action, since repetition belongs to tasks here.
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        options.onComplete = [add, item] {
            add(PriorityContextToggleCompletionEvent { item, std::nullopt });
        };
        return ListItemsFactory::project(project, std::move(options));
    }
    // An unknown kind gives an empty widget instead of null, so the list still receives a row to
    // place.
    qWarning("Priority matrix's list can display only tasks or projects");
    return new QWidget;
}
