/*
 * Turns the dates of a row record into chips placed by a wrapping layout, and supplies the factory
 * through which rows get such a widget. A chip exists only when its title is present; the date
 * behind it may still be empty. A pick does not pass through this widget: the chip's callback
 * finds the bloc from the picker's widget and posts an event there.
 */
#include "features/lists/common/desktop_dates_row.h"

#include "core/common/localization/localization.h"
#include "features/lists/common/repetition_indicators_row.h"
#include "features/lists/common/wrap_layout.h"

#include <QtCore/QLocale>

namespace {

// The callback captures just the pointer to the event factory, so it holds no reference to the row
// and stays valid after the row is gone. When no bloc is found from the context, the pick is
// dropped.
DesktopDate::OnChange changeOf(QVDatesRowEvent (*event)(std::optional<QDateTime>))
{
    return [event](QWidget *context, std::optional<QDateTime> date) {
        if (QVDatesRowBloc *bloc = QVDatesRowBloc::of(context))
            bloc->add(event(std::move(date)));
    };
}

QString labelOf(const char *key)
{
    return QLocale().toLower(Localization::text(QString::fromLatin1(key)));
}

} // namespace

DesktopDatesRow::DesktopDatesRow(const DatesInfo &datesInfo, std::optional<QList<IndicatorType>> indicators,
                                 bool grayed, std::shared_ptr<const DatesRowContext> context, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new WrapLayout(32, 12, this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (datesInfo.startDateTitle) {
        m_start = new DesktopDate(labelOf("project_start_at_title"), *datesInfo.startDateTitle,
                                  datesInfo.startDate, datesInfo.status,
                                  changeOf(&QVDatesRowEvent::startDateChanged), false, grayed, context);
        layout->addWidget(m_start);
    }
    if (datesInfo.endDateTitle) {
        m_end = new DesktopDate(labelOf("project_finish_before_title"), *datesInfo.endDateTitle,
                                datesInfo.endDate, datesInfo.status,
                                changeOf(&QVDatesRowEvent::endDateChanged), false, grayed, context);
        layout->addWidget(m_end);
    }
    // An absent and an empty list are treated alike: no rings widget is made and indicators()
    // stays null.
    if (indicators && !indicators->isEmpty()) {
        m_indicators = new RepetitionIndicatorsRow(std::move(*indicators));
        layout->addWidget(m_indicators);
    }
}

DatesRowBuilder::Builder DesktopDatesRow::builder(std::shared_ptr<const DatesRowContext> context,
                                                  IndicatorReader indicatorsOf)
{
    // Both captures are copies, so the builder may outlive its creator, and the rows it builds
    // share one context. The row is returned without a parent, which the caller has to give it.
    return [context, indicatorsOf](const DatesRowBuilder::Input &input) -> QWidget * {
        auto *row = new DesktopDatesRow(input.datesInfo, indicatorsOf ? indicatorsOf(input) : std::nullopt,
                                        input.grayed, context);
        // With this attribute set, clicks pass the row and its chips by and reach the widget
        // below.
        row->setAttribute(Qt::WA_TransparentForMouseEvents, input.ignoresPointer);
        return row;
    };
}
