#include "core/presentation/widgets/lists/qv_list_view.h"

#include "core/presentation/widgets/lists/drag_auto_scroll_provider.h"
#include "core/presentation/widgets/lists/list_content_switch.h"
#include "core/presentation/widgets/lists/list_helper.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QTimer>
#include <QtWidgets/QScrollBar>

namespace {

// Rows that never move: the quick-actions project and the tasks-without-context pseudo-context.
bool isFixedRow(const QString &uuid)
{
    return uuid == u"1_step_actions" || uuid == u"no_context";
}

bool isCompletedTaskOrProject(const ListItemInfo &row)
{
    if (const auto *task = dynamic_cast<const TaskItemInfo *>(&row))
        return task->completed;
    if (const auto *project = dynamic_cast<const ProjectItemInfo *>(&row))
        return project->completed;
    return false;
}

} // namespace

QVListView::QVListView(QWidget *parent)
    : QWidget(parent)
    , m_sliver(new SectionedListSliver(this))
    , m_scrollView(new SliverScrollView)
    , m_refresh(nullptr)
    , m_reorder(nullptr)
{
    m_scrollView->setContentPadding(QMargins(0, 0, 0, 8));
    m_scrollView->addSliver(m_sliver);

    ReorderableList::Callbacks callbacks;
    callbacks.move = [this](const QString &dragged, const QString &other) { return moveRow(dragged, other); };
    callbacks.dragFinished = [this](const QString &) { dragFinished(); };
    callbacks.dragLeft = [this] { m_scrollView->setScrollLocked(true); };
    callbacks.dragReturned = [this] { m_scrollView->setScrollLocked(!m_scrollEnabled); };
    m_reorder = new ReorderableList(
        m_scrollView, m_sliver, dragDelayMs, [this](int row) { return reorderItem(row); },
        std::move(callbacks), this);
    connect(m_scrollView, &SliverScrollView::lockedWheel, this, &QVListView::wheelWhileDraggedOut);

    // Added after the reordering so that a row being dragged is not taken for a pull.
    m_refresh = new QVRefreshIndicator(m_scrollView, this);
    m_refresh->hide();
    if (PullToRefreshSource *source = PullToRefreshSource::current())
        connect(source, &PullToRefreshSource::signedInChanged, this, &QVListView::updatePullEnabled);
    updatePullEnabled();
    switchContent(true);
}

QVListView::~QVListView() = default;

void QVListView::setEmptyViewBuilder(EmptyViewBuilder builder)
{
    m_emptyViewBuilder = std::move(builder);
    if (m_showingEmpty)
        switchContent(true);
}

void QVListView::setHeaderBuilder(HeaderBuilder builder)
{
    const bool hadHeader = m_sliver->hasHeaderBuilder();
    m_headerBuilder = builder;
    m_sliver->setHeaderBuilder(std::move(builder));
    if (hadHeader != m_sliver->hasHeaderBuilder())
        m_sliver->rowModel()->setContent(items(), sections(), m_sliver->hasHeaderBuilder(), false);
    if (m_showingEmpty)
        switchContent(true);
}

void QVListView::setSectionHeaderBuilder(SectionHeaderBuilder builder)
{
    m_sliver->setSectionHeaderBuilder(std::move(builder));
}

void QVListView::setItemBuilder(ItemBuilder builder)
{
    m_sliver->setItemBuilder(std::move(builder));
}

void QVListView::setReorderCallback(ReorderCallback callback)
{
    m_reorderCallback = std::move(callback);
}

void QVListView::setPadding(const QMargins &padding)
{
    m_scrollView->setContentPadding(padding);
}

void QVListView::setReorderable(bool reorderable)
{
    m_reorderable = reorderable;
}

void QVListView::setShrinkWrap(bool shrinkWrap)
{
    m_shrinkWrap = shrinkWrap;
    m_scrollView->setShrinkWrap(shrinkWrap);
    setSizePolicy(QSizePolicy::Preferred, shrinkWrap ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (m_showingEmpty)
        switchContent(true);
    updateGeometry();
}

void QVListView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    if (!m_reorder->isOutside())
        m_scrollView->setScrollLocked(!enabled);
}

void QVListView::setDragOutTest(DragOutTest test)
{
    m_dragOutTest = std::move(test);
}

const QList<ListItemRef> &QVListView::items() const
{
    return m_sliver->rowModel()->items();
}

const QList<ListSection> &QVListView::sections() const
{
    return m_sliver->rowModel()->sections();
}

void QVListView::setList(const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    const bool hasHeader = m_sliver->hasHeaderBuilder();
    // The list animates only when its rows are on screen, stay there (an empty list shows the
    // empty view instead) and the last reordering has been heard.
    bool animate = !m_showingEmpty && !items.isEmpty();
    if (!m_animateNextUpdate) {
        m_animateNextUpdate = true;
        animate = false;
    }
    const bool wasEmpty = m_showingEmpty;
    m_sliver->rowModel()->setContent(items, sections, hasHeader, animate);
    const bool empty = items.isEmpty();
    if (empty != wasEmpty) {
        if (!empty)
            m_scrollView->setScrollOffset(0); // the list starts anew at its top
        switchContent(empty);
    }
}

std::optional<ReorderableItem> QVListView::reorderItem(int row) const
{
    // Section-header rows (and the header row) never move.
    const ListItemRef item = m_sliver->rowModel()->itemAt(row);
    if (!m_reorderable || !item || isFixedRow(item->uuid) || isCompletedTaskOrProject(*item))
        return std::nullopt;
    if (const auto *task = dynamic_cast<const TaskItemInfo *>(item.get()); task && task->isSkipped)
        return std::nullopt;
    ReorderableItem reorderable;
    reorderable.key = ListHelper::rowKey(*item);
    if (m_dragOutTest && m_dragOutTest(item->uuid, ListHelper::objectTypeOf(*item)))
        reorderable.dragData = QVDragData { item, true };
    return reorderable;
}

bool QVListView::moveRow(const QString &draggedKey, const QString &otherKey)
{
    m_reordered = true;
    const QList<ListItemRef> &rows = items();
    int from = -1;
    int to = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = ListHelper::rowKey(*rows.at(i));
        if (from < 0 && key == draggedKey)
            from = i;
        if (to < 0 && key == otherKey)
            to = i;
    }
    if (from < 0 || to < 0)
        return false;
    if (ListHelper::sectionOfItem(from, sections()) != ListHelper::sectionOfItem(to, sections()))
        return false;
    m_sliver->rowModel()->moveItem(from, to);
    return true;
}

void QVListView::dragFinished()
{
    if (m_reordered) {
        m_reordered = false;
        QTimer::singleShot(reorderReportDelayMs, this, &QVListView::reorderFinished);
    }
    m_scrollView->setScrollLocked(!m_scrollEnabled);
}

void QVListView::reorderFinished()
{
    if (!m_reorderCallback)
        return;
    m_animateNextUpdate = false;
    QStringList uuids;
    for (const ListItemRef &row : items()) {
        if (!isCompletedTaskOrProject(*row))
            uuids.append(row->uuid);
    }
    m_reorderCallback(uuids);
}

void QVListView::wheelWhileDraggedOut(QPoint angleDelta)
{
    if (!m_reorder->isOutside())
        return;
    DragAutoScrollProvider *provider = nullptr;
    for (QWidget *ancestor = parentWidget(); ancestor && !provider; ancestor = ancestor->parentWidget())
        provider = dynamic_cast<DragAutoScrollProvider *>(ancestor);
    QScrollBar *bar = provider ? provider->dragAutoScrollBar() : nullptr;
    if (!bar)
        return;
    // A wheel notch (120) is three lines of 20 pixels; a turn towards the user scrolls down.
    const int dy = -angleDelta.y() / 2;
    const int step = std::max(std::abs(dy), 30);
    bar->setValue(std::clamp(bar->value() + (dy >= 0 ? step : -step), bar->minimum(), bar->maximum()));
}

void QVListView::updatePullEnabled()
{
    PullToRefreshSource *source = PullToRefreshSource::current();
    m_refresh->setPullEnabled(source && source->isSignedIn());
}

QWidget *QVListView::buildEmptyContent()
{
    if (m_shrinkWrap)
        return new QWidget(this);
    QWidget *header = m_headerBuilder ? m_headerBuilder() : nullptr;
    QWidget *emptyView = m_emptyViewBuilder ? m_emptyViewBuilder() : nullptr;
    return ListContentSwitch::buildEmptyContent(this, header, emptyView, emptyViewSpacing);
}

void QVListView::switchContent(bool empty)
{
    const bool animate = isVisible() && empty != m_showingEmpty;
    QWidget *outgoing = empty ? static_cast<QWidget *>(m_refresh) : m_emptyContent.data();
    m_showingEmpty = empty;
    QWidget *incoming = nullptr;
    if (empty) {
        if (m_emptyContent)
            m_emptyContent->deleteLater();
        m_emptyContent = buildEmptyContent();
        incoming = m_emptyContent;
    } else {
        incoming = m_refresh;
    }
    incoming->setGeometry(rect());
    incoming->show();
    incoming->raise();
    if (animate)
        ListContentSwitch::crossFade(incoming, outgoing, fadeDurationMs);
    else if (outgoing && outgoing != incoming)
        outgoing->hide();
    if (!empty && m_emptyContent) {
        // The empty content goes once it has faded out.
        QPointer<QWidget> gone = m_emptyContent;
        m_emptyContent = nullptr;
        QTimer::singleShot(animate ? fadeDurationMs + 50 : 0, this, [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
    updateGeometry();
}

QSize QVListView::sizeHint() const
{
    if (m_showingEmpty)
        return m_emptyContent ? m_emptyContent->sizeHint() : QSize();
    return m_refresh->sizeHint();
}

QSize QVListView::minimumSizeHint() const
{
    if (m_shrinkWrap)
        return sizeHint();
    return QWidget::minimumSizeHint();
}

void QVListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_refresh->setGeometry(rect());
    if (m_emptyContent)
        m_emptyContent->setGeometry(rect());
}
