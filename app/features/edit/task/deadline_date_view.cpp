/*
 * Builds a tappable row for the deadline and opens the day picker from it. The text is pushed in
 * by the owner, while the picker's start day and its selectable days come from `m_queries`. A
 * chosen day leaves only as a signal; the row does not change its own text.
 */
#include "features/edit/task/deadline_date_view.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/task/text_focus.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/elided_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

DeadlineDateView::DeadlineDateView(QWidget *parent)
    : QWidget(parent)
    , m_value(new ElidedLabel(QString(), TextStyle { .size = 15, .weight = 600 }))
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new ElidedLabel(translate(QStringLiteral("deadline_date")), TextStyle { .size = 15 }), 1);
    row->addWidget(m_value);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_area = new TapArea(new EditItemContainer(content, true, false));
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    m_area->setOnTap([self = QPointer(this)] {
        if (self)
            self->openPicker();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DeadlineDateView::setDeadlineText(const QString &text)
{
    m_value->setText(text);
    // The accessible name joins label and value, so it has to be renewed with each new text.
    m_area->setAccessibleName(translate(QStringLiteral("deadline_date")) + QLatin1Char(' ') + text);
}

QString DeadlineDateView::deadlineText() const
{
    return m_value->text();
}

void DeadlineDateView::openPicker()
{
    releaseTextFocus();
    // Without pickers a tap only releases the text focus.
    if (!m_pickers || !m_pickers->showDateTimeDialog)
        return;
    // Asked at each tap, so the picker starts from the current deadline rather than one remembered
    // here.
    const std::optional<QDateTime> deadline =
        m_queries.deadlineDate ? m_queries.deadlineDate() : std::nullopt;
    DateTimeDialogOptions options;
    options.showIndicators = true;
    options.showTimeSelector = false;
    options.showQuickDateButtons = false;
    options.showNoDateButton = false;
    options.enabledDayPredicate = m_queries.isValidForRepetition;
    QPointer<DeadlineDateView> self(this);
    AppErrorZone::runDetached(m_pickers->showDateTimeDialog(
        this, deadline,
        [self](std::optional<QDateTime> date) {
            // The guard covers a row destroyed while the dialog is open. A result without a date
            // emits nothing.
            if (self && date)
                Q_EMIT self->deadlineDateChanged(*date);
            return true;
        },
        options));
}
