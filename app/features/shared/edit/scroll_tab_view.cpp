/*
 * Keeps a column of views in step with what a builder returns and moves the keyboard focus through
 * that column by position on the page. Rebuilding reuses the widgets: those dropped are hidden,
 * the others are put back in the new order. The list of shown views holds guarded pointers, so a
 * view deleted elsewhere is skipped instead of being touched.
 */
#include "features/shared/edit/scroll_tab_view.h"

#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

#include <algorithm>

ScrollTabView::ScrollTabView(ContentBuilder builder, std::optional<QColor> background, QWidget *parent)
    : ScrollTabView(background, parent)
{
    setContentBuilder(std::move(builder));
}

ScrollTabView::ScrollTabView(std::optional<QColor> background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_scroll(new QScrollArea(this))
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    m_layout->setContentsMargins(16, 0, 16, bottomSpace);
    m_layout->setSpacing(0);
    // Takes up the spare height, so a short page stays at the top.
    m_layout->addStretch(1);
    m_scroll->setWidget(m_column);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void ScrollTabView::setContentBuilder(ContentBuilder builder)
{
    m_builder = std::move(builder);
    rebuild();
}

void ScrollTabView::rebuild()
{
    // Without a builder the list is empty, and whatever was shown gets hidden.
    const QList<QWidget *> views = m_builder ? m_builder() : QList<QWidget *> {};
    for (const QPointer<QWidget> &old : std::as_const(m_shown)) {
        if (old && !views.contains(old.data())) {
            // Leaving the layout does not change the parent: the view stays a child of the column
            // and is destroyed with it.
            m_layout->removeWidget(old);
            old->hide();
        }
    }
    // Cleared before the loop because its size serves as the insert position below.
    m_shown.clear();
    // The stretch stays last; views go before it in the builder's order.
    for (int i = 0; i < views.size(); ++i) {
        QWidget *view = views[i];
        if (!view)
            continue;
        m_layout->removeWidget(view);
        // Counts the views placed so far rather than using i, so a null leaves no gap: A, null, B
        // go to positions 0 and 1, both before the stretch.
        m_layout->insertWidget(static_cast<int>(m_shown.size()), view);
        view->show();
        m_shown.append(view);
    }
}

QList<QWidget *> ScrollTabView::shownViews() const
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_shown)
        if (view)
            views.append(view);
    return views;
}

bool ScrollTabView::focusNextPrevChild(bool next)
{
    // The controls that take the keyboard, in reading order: by row, then from left to right.
    QList<std::pair<QPoint, QWidget *>> controls;
    for (QWidget *widget : m_column->findChildren<QWidget *>()) {
        // A widget with a focus proxy is left out because it hands the focus on to another widget.
        if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !widget->isEnabled() ||
            !widget->isVisibleTo(m_column) || widget->focusProxy())
            continue;
        // Column coordinates make controls with different parents comparable and do not depend on
        // the scroll position.
        controls.append({ widget->mapTo(m_column, QPoint()), widget });
    }
    if (controls.isEmpty())
        return QWidget::focusNextPrevChild(next);
    // Two controls share a row only when their top edges are equal: (100,0), (0,40), (0,0) become
    // (0,0), (100,0), (0,40).
    std::stable_sort(controls.begin(), controls.end(), [](const auto &a, const auto &b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    const QWidget *focused = QApplication::focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // The focus may sit on a child inside a control; the first control that is or contains it
        // counts as current.
        if (controls[i].second == focused || controls[i].second->isAncestorOf(focused)) {
            current = i;
            break;
        }
    }
    // Shift+Tab (the only key that moves the focus here) goes down the page.
    const qsizetype count = controls.size();
    // With 3 controls, Shift+Tab (next is false) goes from 2 to (2 + 1) % 3 = 0. The other
    // direction adds count - 1 instead of subtracting 1, so the index cannot turn negative: 0 goes
    // to 2. When no control has the focus, the first one gets it.
    const qsizetype target = current < 0 ? 0 : (current + (next ? count - 1 : 1)) % count;
    QWidget *control = controls[target].second;
    control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_scroll->ensureWidgetVisible(control);
    return true;
}

void ScrollTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background.value_or(editstyle::panelColor(ui::isDarkMode(this))));
}
