/*
 * Lays out, paints and drives a popup menu, and runs the chosen action once the popup has gone.
 * showContextMenu puts a ContextMenuView into a MenuRoute, which keeps it inside the window, then
 * waits for the route to close. Mouse and keyboard share one hovered index, and both report a
 * choice through the chosen signal, which here only records the index and closes the route. Size,
 * hit testing and painting depend on the same row heights and paddings.
 */
#include "core/presentation/widgets/context_menu.h"

#include "core/presentation/accessibility/context_menu_accessible.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>

#include <memory>

namespace {
// sizeHint adds these up and paintEvent places icon and title by them, so a change affects both
// the measured and the drawn width.
constexpr int leftPadding = 20;
constexpr int rightPadding = 12;
constexpr int iconSize = 20;
constexpr int iconGap = 12;
constexpr int widthStep = 56;
constexpr int menuWindowMargin = 8;

QColor titleColor(bool enabled, bool dark)
{
    return QColor::fromRgba(enabled ? (dark ? 0xFFD9D9D9 : 0xFF474747) : (dark ? 0xFF8E8E93 : 0xFFB1B1B1));
}

class MenuRoute : public OverlayRoute
{
public:
    explicit MenuRoute(QPoint position)
        : OverlayRoute({ .barrierColor = Qt::transparent, .barrierDismissible = true, .closeOnEscape = true })
        , m_position(position)
    { }

protected:
    // Keeps the menu 8 pixels from the edges. In a route 400 wide, a menu 224 wide opened at x 300
    // moves to 400 - 224 - 8 = 168. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires; a menu too large for the window then starts at 8.
    QRect contentGeometry() const override
    {
        if (!content())
            return {};
        const QSize size = content()->sizeHint();
        const int x = std::clamp(m_position.x(), menuWindowMargin,
                                 std::max(menuWindowMargin, width() - size.width() - menuWindowMargin));
        const int y = std::clamp(m_position.y(), menuWindowMargin,
                                 std::max(menuWindowMargin, height() - size.height() - menuWindowMargin));
        return QRect(QPoint(x, y), size);
    }

private:
    QPoint m_position;
};
} // namespace

ContextMenuView::ContextMenuView(const QList<PopupMenuItemData> &entries, QWidget *parent)
    : QWidget(parent)
    , m_entries(entries)
{
    context_menu_accessible::install();
    // Without tracking, move events arrive only while a button is held and hovering would not
    // show.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    ThemeHolder::follow(
        this, [shadow, this] { shadow->setColor(QColor(0, 0, 0, ui::isDarkMode(this) ? 191 : 64)); });
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
}

QSize ContextMenuView::sizeHint() const
{
    // Must be the font paintEvent draws with, or the measured titles would not fit.
    const QFontMetrics metrics(ui::font(14));
    int widest = 0;
    int height = 2 * verticalPadding;
    for (const PopupMenuItemData &entry : m_entries) {
        if (entry.isDivider()) {
            height += dividerHeight;
            continue;
        }
        height += entryHeight;
        widest = std::max(widest, metrics.horizontalAdvance(entry.title));
    }
    const int content = leftPadding + iconSize + iconGap + widest + rightPadding;
    // Rounds the width up to a multiple of 56 and holds it between 112 and 280. A title 100 wide
    // needs 164 in all, which becomes 168. Titles too long for the upper limit are elided when
    // painted.
    const int width =
        std::clamp((content + widthStep - 1) / widthStep * widthStep, 2 * widthStep, 5 * widthStep);
    return QSize(width, height);
}

// Stacks the rows as sizeHint counts them: behind one entry and one divider the next starts at 8 +
// 48 + 2 = 58. An index out of range gives a null rectangle.
QRect ContextMenuView::entryRect(int index) const
{
    int top = verticalPadding;
    for (int i = 0; i < m_entries.size(); ++i) {
        const int h = m_entries[i].isDivider() ? dividerHeight : entryHeight;
        if (i == index)
            return QRect(0, top, width(), h);
        top += h;
    }
    return {};
}

// Gives -1 over dividers and padding but does return disabled entries, so callers check enabled
// themselves.
int ContextMenuView::entryAt(const QPoint &position) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].isDivider() && entryRect(i).contains(position))
            return i;
    }
    return -1;
}

void ContextMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme &theme = ui::theme(this);
    const bool dark = theme.isDark();
    // The half pixel inset keeps the 1 pixel outline fully inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(dark ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
    painter.setBrush(QColor::fromRgba(dark ? 0xFF1E2021 : 0xFFFFFFFF));
    painter.drawRoundedRect(box, 24, 24);

    painter.setFont(ui::font(14));
    for (int i = 0; i < m_entries.size(); ++i) {
        const PopupMenuItemData &entry = m_entries[i];
        const QRect area = entryRect(i);
        if (entry.isDivider()) {
            painter.fillRect(area, theme.dividerColor);
            continue;
        }
        if (i == m_hovered && entry.enabled)
            painter.fillRect(area, dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 12));
        const QRectF iconRect(leftPadding, area.center().y() - iconSize / 2.0 + 0.5, iconSize, iconSize);
        QColor iconColor = QColor::fromRgba(dark ? 0xFFD9D9D9 : 0xFF66A1FF);
        if (!entry.enabled)
            iconColor = titleColor(false, dark);
        ui::paintIcon(painter, entry.icon, iconRect, iconColor);
        painter.setPen(titleColor(entry.enabled, dark));
        const QRect textRect(leftPadding + iconSize + iconGap, area.top(),
                             area.width() - leftPadding - iconSize - iconGap - rightPadding, area.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(entry.title, Qt::ElideRight, textRect.width()));
    }
}

void ContextMenuView::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = entryAt(event->position().toPoint());
    if (hovered != m_hovered) {
        m_hovered = hovered;
        setCursor(hovered >= 0 && m_entries[hovered].enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void ContextMenuView::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

// The entry under the pointer at release counts, wherever the button was pressed.
void ContextMenuView::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = entryAt(event->position().toPoint());
    if (index >= 0 && m_entries[index].enabled)
        Q_EMIT chosen(index);
}

void ContextMenuView::choose(int index)
{
    if (index >= 0 && index < m_entries.size() && !m_entries[index].isDivider() && m_entries[index].enabled)
        Q_EMIT chosen(index);
}

// Steps to the next entry that can be chosen, wrapping at the ends. Adding count keeps the
// remainder from going negative: from 0 with step -1 and 5 entries it reaches 4. The limit of
// count tries ends the search when no entry is enabled, leaving the hover unchanged, and an empty
// list never reaches the modulo.
void ContextMenuView::moveHover(int step)
{
    const int count = static_cast<int>(m_entries.size());
    int index = m_hovered;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        if (!m_entries[index].isDivider() && m_entries[index].enabled) {
            m_hovered = index;
            update();
            context_menu_accessible::focusMoved(this, index);
            return;
        }
    }
}

void ContextMenuView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        moveHover(1);
        return;
    case Qt::Key_Up:
        moveHover(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The mouse can leave the hover on a disabled entry, so enabled is checked again here.
        if (m_hovered >= 0 && m_entries[m_hovered].enabled)
            Q_EMIT chosen(m_hovered);
        return;
    default:
        // An ignored key event goes on to the parent widget.
        event->ignore();
    }
}

// The entries are taken by value so that they live in the coroutine frame and their actions are
// still there after the wait.
QCoro::Task<> showContextMenu(QWidget *context, QPoint globalPosition, QList<PopupMenuItemData> entries)
{
    if (entries.isEmpty())
        co_return;
    RootNavigator *navigator = RootNavigator::of(context);
    auto *route = new MenuRoute(navigator->host()->mapFromGlobal(globalPosition));
    auto *view = new ContextMenuView(entries);
    // Shared storage keeps the choice readable after the wait without relying on the view or the
    // route.
    auto chosen = std::make_shared<int>(-1);
    QObject::connect(view, &ContextMenuView::chosen, route, [route, chosen](int index) {
        *chosen = index;
        route->close();
    });
    route->setContent(view);
    view->setFocus(Qt::PopupFocusReason);
    co_await navigator->push(route);
    // The index is still -1 when the menu was dismissed, and an entry without an action just
    // closes it.
    if (*chosen >= 0 && entries[*chosen].action)
        entries[*chosen].action();
}
