/*
 * Lays out a timing's content and a delete button in one row; a click goes straight to the
 * callback given, and the row itself deletes nothing.
 */
#include "features/shared/timer/timing_slidable_item.h"

#include "core/common/localization/localization.h"
#include "features/shared/timer/glyph_button.h"

#include <QtWidgets/QHBoxLayout>

TimingSlidableItem::TimingSlidableItem(std::function<void()> onDelete, QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TimingSlidableItem"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(4);
    // The stretch gives the content all spare width, so the button keeps its own size at the end.
    layout->addWidget(content, 1);
    auto *button = new GlyphButton(0xE839, 18, translate(QStringLiteral("delete_timing_title")),
                                   std::move(onDelete), this);
    button->setObjectName(QStringLiteral("deleteAction"));
    button->setGlyphColor(QColor(0xFFFF2D55));
    // Kept for deleteAction(); the button is a child of this row, which owns it.
    m_delete = button;
    layout->addWidget(button, 0, Qt::AlignVCenter);
}
