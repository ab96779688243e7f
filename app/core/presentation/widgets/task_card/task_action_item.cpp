/*
 * Draws an action row whose title wraps beside an icon, and runs the given callback when it is
 * clicked. Because the title wraps, the height depends on the width: the size methods and the
 * painting all take the text's width from textRect(), so the lines that are measured are the lines
 * that are drawn. Clicks from mouse and keyboard meet in the clicked signal.
 */
#include "core/presentation/widgets/task_card/task_action_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

constexpr int kPadding = 14;
constexpr int kIconSize = 20;
constexpr int kMinHeight = 44;

} // namespace

TaskActionItem::TaskActionItem(QString title, QChar icon, std::function<void()> onTap, int cornerRadius,
                               QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_cornerRadius(cornerRadius)
{
    setText(std::move(title));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setMaximumWidth(kMaxWidth);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The flag is set on a local copy of the policy, so it has to come before setSizePolicy().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    ThemeHolder::follow(this, [this] { update(); });
}

void TaskActionItem::setIcon(QChar icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    update();
}

QRect TaskActionItem::textRect(int width) const
{
    // Left edge, gap and right edge take one padding each: a row 400 wide leaves 400 - 42 - 20 =
    // 338 for the title. Below a width of 72 the floor of 10 holds, so the width never reaches
    // zero or less. The height is only a roomy placeholder; paintEvent() replaces it with the real
    // one.
    return QRect(kPadding, 0, qMax(10, width - kPadding * 3 - kIconSize), 10000);
}

int TaskActionItem::heightForWidth(int width) const
{
    // There are 12 pixels above and below the text: 40 pixels of text give 64, while 18 would give
    // 42 and are raised to 44.
    return qMax(kMinHeight, m_measure.height(font(), text(), textRect(width).width()) + 2 * 12);
}

QSize TaskActionItem::sizeHint() const
{
    // The height is worked out for the capped width, so a title too long for 400 pixels gets room
    // for its extra lines.
    const int width = qMin(kMaxWidth, m_measure.naturalWidth(font(), text()) + kPadding * 3 + kIconSize);
    return QSize(width, heightForWidth(width));
}

void TaskActionItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    if (m_hovered || isDown() || hasFocus()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        QColor ink = colors.color(QPalette::Highlight);
        // A press is drawn twice as strong as hover or focus, and wins when they coincide.
        ink.setAlpha(isDown() ? 60 : 30);
        painter.fillPath(path, ink);
    }
    const QColor text = isEnabled() ? colors.color(QPalette::WindowText)
                                    : colors.color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(text);
    painter.setFont(font());
    QRect area = textRect(width());
    area.setHeight(height());
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, this->text());
    // The accent comes from the app colours, not from the palette's disabled group that dims the
    // title, so it is faded here by its alpha.
    QColor accent = ui::appColors(this).accentColor;
    if (!isEnabled())
        accent.setAlpha(128);
    painter.setPen(accent);
    painter.setFont(IconHelper::iconFont(kIconSize));
    painter.drawText(QRect(width() - kPadding - kIconSize, 0, kIconSize, height()), Qt::AlignCenter,
                     QString(m_icon));
}

void TaskActionItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TaskActionItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TaskActionItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
