/*
 * A row widget whose tap behaviour hangs on one stored callback: setOnTap also switches cursor and
 * focus, so a row without callback neither looks clickable nor takes the keyboard.
 */
#include "features/shared/timer/date_item.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

DateItem::DateItem(const QString &label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_value(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    // The label's own width is ignored, so a long label is clipped instead of widening the row or
    // squeezing the value.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont valueFont = m_value->font();
    valueFont.setPixelSize(17);
    valueFont.setBold(true);
    m_value->setFont(valueFont);
    m_value->setObjectName(QStringLiteral("value"));
    layout->addWidget(m_label, 1);
    layout->addWidget(m_value);
    setOnTap(std::move(onTap));
}

void DateItem::setValue(const QString &value)
{
    m_value->setText(value);
}

QString DateItem::value() const
{
    return m_value->text();
}

void DateItem::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
}

void DateItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it;
    // dragging off the row thus cancels the tap.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void DateItem::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}
