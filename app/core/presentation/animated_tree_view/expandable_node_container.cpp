/*
 * Turns a left press and release anywhere in a row into a tap action, without taking the events
 * from the widgets inside. An event filter on the indent and its descendants reports the events
 * that land on them, and the row's own handlers report the rest; both meet in pressed and
 * released, which share the pressed flag. Size queries go to the indent, which holds the content
 * directly or wrapped with its indicator.
 */
#include "core/presentation/animated_tree_view/expandable_node_container.h"

#include "core/presentation/animated_tree_view/indent.h"
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>

ExpandableNodeContainer::ExpandableNodeContainer(QWidget *parent)
    : QWidget(parent)
    , m_indent(new Indent(this))
{
    watch(m_indent);
}

ExpandableNodeContainer::~ExpandableNodeContainer() = default;

void ExpandableNodeContainer::setRow(const NodePtr &node, int level, QWidget *content,
                                     ExpansionIndicator *indicator)
{
    m_node = node;
    m_content = content;
    m_indicator = indicator;
    m_indent->setLevel(level);
    if (indicator) {
        auto *positioned = new PositionedExpansionIndicator;
        positioned->setContent(content, indicator);
        m_indent->setContent(positioned);
    } else {
        m_indent->setContent(content);
    }
    // A press begun on the former content must not complete as a tap on the new one.
    m_pressed = false;
    updateGeometry();
}

void ExpandableNodeContainer::setTapAction(std::function<void()> action)
{
    m_tapAction = std::move(action);
}

QWidget *ExpandableNodeContainer::content() const
{
    return m_content;
}

ExpansionIndicator *ExpandableNodeContainer::indicator() const
{
    return m_indicator;
}

QSize ExpandableNodeContainer::sizeHint() const
{
    return m_indent->sizeHint();
}

QSize ExpandableNodeContainer::minimumSizeHint() const
{
    return m_indent->minimumSizeHint();
}

bool ExpandableNodeContainer::hasHeightForWidth() const
{
    return m_indent->hasHeightForWidth();
}

int ExpandableNodeContainer::heightForWidth(int width) const
{
    return m_indent->heightForWidth(width);
}

void ExpandableNodeContainer::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool ExpandableNodeContainer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // The constructor reaches only the widgets that exist then; content set later gets the filter
    // here.
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
        break;
    case QEvent::MouseButtonPress:
        pressed(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType())
            released(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ExpandableNodeContainer::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this row the receiver of the matching release and keeps the press
    // from travelling on to its parent.
    pressed(event);
    event->accept();
}

void ExpandableNodeContainer::mouseReleaseEvent(QMouseEvent *event)
{
    released(this, event);
    QWidget::mouseReleaseEvent(event);
}

void ExpandableNodeContainer::pressed(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void ExpandableNodeContainer::released(QWidget *receiver, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Clearing the flag first makes one press count once: a release that a child ignores travels
    // on to its parents and can arrive here again for each of them.
    m_pressed = false;
    // The event's own position, not the pointer's: a list that takes the press over for a drag
    // withdraws it with a release far outside, while the pointer is still over the row.
    const QPoint at = receiver->mapTo(this, event->position().toPoint());
    // A release at (5, 5) in a widget placed at (40, 10) maps to (45, 15), which is inside a row
    // 300 wide and 40 high.
    if (!rect().contains(at) || !m_tapAction)
        return;
    // The content handles the release first; the action runs once it has.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_tapAction)
                m_tapAction();
        },
        Qt::QueuedConnection);
}

bool ExpandableNodeContainer::openRow()
{
    // As a tap: the content's own tappable area and the row's action.
    if (m_content) {
        QList<TapArea *> areas = m_content->findChildren<TapArea *>();
        if (auto *own = qobject_cast<TapArea *>(m_content.data()))
            areas.prepend(own);
        // Only the first area with an action is activated, the content itself ahead of its
        // descendants.
        for (TapArea *area : std::as_const(areas)) {
            if (area->hasTapAction()) {
                area->activate();
                break;
            }
        }
    }
    // Runs at once, where a mouse tap queues it.
    if (m_tapAction)
        m_tapAction();
    return true;
}

void ExpandableNodeContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_indent->setGeometry(rect());
}

bool ExpandableNodeContainer::event(QEvent *event)
{
    // No QLayout manages the indent, so a size change inside has to be passed up by hand.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}
