/*
 * Builds the box of skip actions from up to two callbacks and paints its rounded border. A row
 * exists only for a callback that is set, and its item is also kept under the label key for
 * lookup.
 */
#include "features/task_view/presentation/widgets/repetition_action_items_container.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/task_card/task_action_item.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace {
const QColor kGrey(0x9E, 0x9E, 0x9E);
}

RepetitionActionItemsContainer::RepetitionActionItemsContainer(std::function<void()> skipThis,
                                                               std::function<void()> skipOverdue,
                                                               QWidget *parent)
    : QFrame(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    const struct
    {
        const char *key;
        char16_t glyph;
        // Refers to the constructor's own parameter, so the callback can be moved into its item
        // although the rows are const: constness does not reach through a reference member.
        std::function<void()> &action;
    } rows[] = {
        { "skip_this_repetition", 0xE846, skipThis },
        { "skip_all_overdue_repetitions", 0xE848, skipOverdue },
    };
    for (const auto &row : rows) {
        if (!row.action)
            continue;
        const QString key = QLatin1String(row.key);
        auto *item = new TaskActionItem(translate(key), QChar(row.glyph), std::move(row.action));
        m_items.insert(key, item);
        column->addWidget(item);
        column->addWidget(new DividerLine(2, DividerOrientation::horizontal, kGrey));
    }
    // With neither callback given, the box hides, so no empty border shows.
    setVisible(!m_items.isEmpty());
}

void RepetitionActionItemsContainer::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGrey, 2));
    painter.setBrush(Qt::NoBrush);
    // Half of the 2 wide pen falls outside its path; the inset of 1 keeps it within the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}
