/*
 * Draws an attachment as a wide button with an icon, a name, an optional trailing widget and a
 * cross, and handles its mouse, key and menu input. The cross is painted rather than a child
 * widget, so closeRect() ties together its drawing, its hit test and the room left for the name.
 * Presses end in the clicked signal, which runs onPress, while a release on the cross runs
 * m_onClose instead. The trailing widget is a real child, placed by a layout that keeps clear of
 * the cross.
 */
#include "features/task_view/presentation/widgets/tvs_resource_button.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>

namespace {

constexpr int kHeight = 44;
constexpr int kIcon = 18;
constexpr int kPadding = 12;

} // namespace

TVSResourceButton::TVSResourceButton(QString title, QChar icon, std::function<void()> onPress,
                                     std::function<void()> onClose, bool dimmed,
                                     std::function<QWidget *(QWidget *context)> trailing, MenuBuilder menu,
                                     QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_onClose(std::move(onClose))
    , m_dimmed(dimmed)
    , m_menu(std::move(menu))
{
    setText(std::move(title));
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (onPress)
        connect(this, &QAbstractButton::clicked, this, [onPress = std::move(onPress)] { onPress(); });
    if (trailing) {
        m_trailing = trailing(this);
        // The builder may return null; then there is no layout, and sizing and painting reserve no
        // room.
        if (m_trailing) {
            auto *layout = new QHBoxLayout(this);
            // The right margin is 12 + 18 + 8 = 38 pixels: the cross with its padding, and a gap
            // before it.
            layout->setContentsMargins(0, 0, kPadding + kIcon + 8, 0);
            layout->addStretch();
            layout->addWidget(m_trailing);
        }
    }
}

QSize TVSResourceButton::sizeHint() const
{
    // The badge takes its own room: the name is cut only beyond the widest button.
    const int trailingWidth =
        m_trailing ? qMax(m_trailing->sizeHint().width(), m_trailing->minimumWidth()) + 8 : 0;
    // A name 100 pixels wide asks for 100 + 36 + 48 = 184. A 22-pixel trailing widget adds 30,
    // making 214, and raises the cap from 360 to 390.
    return QSize(qMin(360 + trailingWidth,
                      fontMetrics().horizontalAdvance(text()) + kIcon * 2 + kPadding * 4 + trailingWidth),
                 kHeight);
}

// Computed from the current size, so the cross stays at the right edge: a width of 200 puts it at
// x 170 and y 13.
QRect TVSResourceButton::closeRect() const
{
    return QRect(width() - kPadding - kIcon, (height() - kIcon) / 2, kIcon, kIcon);
}

void TVSResourceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    if (ui::isDarkMode(this))
        painter.fillPath(path, QColor(0x2A, 0x2A, 0x2A));
    painter.setPen(QPen(hasFocus() ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid), 2));
    painter.drawPath(path);
    // Set after the border is drawn, so dimming fades the icon, name and cross but not the frame.
    painter.setOpacity(m_dimmed ? 0.5 : 1.0);
    painter.setPen(colors.color(QPalette::WindowText));
    painter.setFont(IconHelper::iconFont(kIcon));
    painter.drawText(QRect(kPadding, 0, kIcon, height()), Qt::AlignCenter, QString(m_icon));
    // The icon font must be replaced before the name is drawn, as the elided text is measured with
    // the widget's own font.
    painter.setFont(font());
    const int trailingWidth = m_trailing ? m_trailing->width() + 8 : 0;
    // At a width of 200 without a trailing widget the name starts at 38 and gets 170 - 46 = 124
    // pixels, ending 8 before the cross.
    const QRect textRect(kPadding + kIcon + 8, 0, closeRect().left() - kPadding - kIcon - 16 - trailingWidth,
                         height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    const QRectF cross = QRectF(closeRect()).adjusted(4, 4, -4, -4);
    painter.setPen(QPen(colors.color(QPalette::WindowText), 1.6));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

void TVSResourceButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class is skipped here so that closing doesn't also emit clicked. It would have
    // cleared the pressed state, so setDown(false) does that. The callback comes last, with no
    // member used after it.
    if (event->button() == Qt::LeftButton && closeRect().contains(event->position().toPoint())) {
        setDown(false);
        if (m_onClose)
            m_onClose();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// Runs the builder on each call, so the entries reflect the attachment's state when the menu
// opens.
QList<PopupMenuItemData> TVSResourceButton::menuEntries()
{
    return m_menu ? m_menu(this) : QList<PopupMenuItemData>();
}

void TVSResourceButton::openMenu(const QPoint &at)
{
    const QList<PopupMenuItemData> entries = menuEntries();
    if (entries.isEmpty())
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const PopupMenuItemData &entry : entries) {
        QAction *action = menu->addAction(entry.icon, entry.title);
        action->setEnabled(entry.enabled);
        // The action is copied because popup() doesn't wait: the entries list is gone by the time
        // an item is chosen.
        connect(action, &QAction::triggered, this, [run = entry.action] {
            if (run)
                run();
        });
    }
    menu->popup(at);
}

void TVSResourceButton::contextMenuEvent(QContextMenuEvent *event)
{
    openMenu(event->globalPos());
}

void TVSResourceButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Menu) {
        // A key press has no pointer position, so the menu opens at the button's lower left
        // corner.
        openMenu(mapToGlobal(QPoint(0, height())));
        return;
    }
    // click() emits clicked, so Enter takes the same path as the mouse; Space is left to the base
    // class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
