/*
 * Puts the linked memo text in a padded box and paints a rounded frame around it, which keeps
 * clear of the text through the layout's margins.
 */
#include "features/task_view/presentation/widgets/task_memo_section.h"

#include "core/presentation/widgets/linked_text_view.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

TaskMemoSection::TaskMemoSection(const QString &memo, QWidget *parent)
    : QFrame(parent)
    , m_text(new LinkedTextView(memo))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_text);
}

void TaskMemoSection::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen straddles its path, so a 1-pixel inset keeps the whole stroke inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}
