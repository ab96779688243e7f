/*
 * Joins the reorderable list body, its refresh indicator and the empty view into one widget.
 * setList hands content to the row model, which also holds the current items, and then calls
 * switchContent if the list became empty or stopped being so. A finished reordering travels the
 * other way: the body reports its rows, reorderFinished turns them into uuids for the callback and
 * turns off animation for the next setList. Size hints follow whichever of the two contents is
 * showing.
 */
#include "core/presentation/widgets/lists/qv_list_view.h"

#include "core/presentation/widgets/lists/animated_reorderable_list.h"
#include "core/presentation/widgets/lists/list_content_switch.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QTimer>

QVListView::QVListView(QWidget *parent)
    : QWidget(parent)
    , m_body(new AnimatedReorderableList)
    , m_refresh(nullptr)
{
    // Made after the reordering so that a row being dragged is not taken for a pull.
    m_refresh = new QVRefreshIndicator(m_body, this);
    m_refresh->hide();
    // m_showingEmpty already starts as true, so this builds the first empty content without a
    // fade.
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
    // The header is a row of the model, so adding or removing the builder shifts the other rows.
    // The content is then set again, unanimated; exchanging one builder for another leaves the
    // model alone.
    const bool hadHeader = m_body->sliver()->hasHeaderBuilder();
    m_headerBuilder = builder;
    m_body->sliver()->setHeaderBuilder(std::move(builder));
    if (hadHeader != m_body->sliver()->hasHeaderBuilder())
        m_body->sliver()->rowModel()->setContent(items(), sections(), m_body->sliver()->hasHeaderBuilder(),
                                                 false);
    if (m_showingEmpty)
        switchContent(true);
}

void QVListView::setSectionHeaderBuilder(SectionHeaderBuilder builder)
{
    m_body->sliver()->setSectionHeaderBuilder(std::move(builder));
}

void QVListView::setItemBuilder(ItemBuilder builder)
{
    m_body->sliver()->setItemBuilder(std::move(builder));
}

void QVListView::setReorderCallback(ReorderCallback callback)
{
    m_reorderCallback = std::move(callback);
    // The body gets a handler only while there is a callback, since reorderFinished calls
    // m_reorderCallback without testing it.
    if (m_reorderCallback)
        m_body->setReorderFinished([this](const QList<ListItemRef> &items) { reorderFinished(items); });
    else
        m_body->setReorderFinished({});
}

void QVListView::setPadding(const QMargins &padding)
{
    m_body->setContentPadding(padding);
}

void QVListView::setReorderable(bool reorderable)
{
    m_body->setReorderable(reorderable);
}

void QVListView::setShrinkWrap(bool shrinkWrap)
{
    m_shrinkWrap = shrinkWrap;
    m_body->setShrinkWrap(shrinkWrap);
    // Fixed makes a layout give the list exactly its hinted height; Expanding lets it fill the
    // space left.
    setSizePolicy(QSizePolicy::Preferred, shrinkWrap ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    // buildEmptyContent depends on m_shrinkWrap, so content built under the old setting is
    // replaced.
    if (m_showingEmpty)
        switchContent(true);
    updateGeometry();
}

void QVListView::setScrollEnabled(bool enabled)
{
    m_body->setScrollEnabled(enabled);
}

void QVListView::setDragOutTest(DragOutTest test)
{
    m_body->setDragOutTest(std::move(test));
}

const QList<ListItemRef> &QVListView::items() const
{
    return m_body->sliver()->rowModel()->items();
}

const QList<ListSection> &QVListView::sections() const
{
    return m_body->sliver()->rowModel()->sections();
}

void QVListView::setList(const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    const bool hasHeader = m_body->sliver()->hasHeaderBuilder();
    // The list animates only when its rows are on screen, stay there (an empty list shows the
    // empty view instead) and the last reordering has been heard.
    bool animate = !m_showingEmpty && !items.isEmpty();
    // The flag serves one update: this call raises it again even if the update would not have been
    // animated anyway.
    if (!m_animateNextUpdate) {
        m_animateNextUpdate = true;
        animate = false;
    }
    const bool wasEmpty = m_showingEmpty;
    // The model is filled before the switch, so the list already holds its new rows when it fades
    // in.
    m_body->sliver()->rowModel()->setContent(items, sections, hasHeader, animate);
    const bool empty = items.isEmpty();
    if (empty != wasEmpty) {
        if (!empty)
            m_body->setScrollOffset(0); // the list starts anew at its top
        switchContent(empty);
    }
}

// Completed tasks and projects are dropped while the order of the rest is kept: rows A, B
// (completed), C are reported as A, C. The flag is lowered before the callback runs because the
// callback may call setList directly.
void QVListView::reorderFinished(const QList<ListItemRef> &items)
{
    // The screen hands the new order back; that update is shown as it is, not animated.
    m_animateNextUpdate = false;
    QStringList uuids;
    for (const ListItemRef &row : items) {
        if (!AnimatedReorderableList::isCompletedTaskOrProject(*row))
            uuids.append(row->uuid);
    }
    m_reorderCallback(uuids);
}

SliverScrollView *QVListView::scrollView() const
{
    return m_body;
}

SectionedListSliver *QVListView::sliver() const
{
    return m_body->sliver();
}

ReorderableList *QVListView::reorderableList() const
{
    return m_body->reorderableList();
}

// In shrink-wrap mode an empty list shows a bare widget, which has no layout and thus no valid
// size hint, so neither the header nor the empty view asks for height. Otherwise both builders are
// called afresh; a missing one passes null.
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
    // Both this test and the choice of the outgoing widget need the state from before the switch,
    // so they come before m_showingEmpty and m_emptyContent change.
    const bool animate = isVisible() && empty != m_showingEmpty;
    QWidget *outgoing = empty ? static_cast<QWidget *>(m_refresh) : m_emptyContent.data();
    m_showingEmpty = empty;
    QWidget *incoming = nullptr;
    if (empty) {
        // Reached when the empty view is rebuilt in place; deletion waits for the event loop, so
        // this is fine even if the call came from inside that widget.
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
        // After a fade the wait is 400 + 50 = 450 ms, otherwise just until the event loop runs.
        // With the view as context, the timer does nothing once the view is destroyed.
        QTimer::singleShot(animate ? fadeDurationMs + 50 : 0, this, [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
    // sizeHint now answers for another child, which the surrounding layout has to ask about again.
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
    // With the minimum equal to the hint, a layout short of space cannot squeeze a shrink-wrapped
    // list and cut off rows.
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
