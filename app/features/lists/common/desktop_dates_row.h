#pragma once

#include "core/domain/repetition/repetition_info.h"
#include "core/presentation/widgets/lists/dates_info.h"
#include "features/lists/common/dates_row_builder.h"
#include "features/lists/common/desktop_date.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class RepetitionIndicatorsRow;

// The dates under a task or project row: a chip for the start and one for the end date (each only
// when the row shows it, both in the end date's status) and, for a recurring task with indicators,
// its status rings. Wraps onto further lines when narrow. A pick on a chip goes to the holder of
// the open picker, which stores it for the row's object. Built from the row record alone.
class DesktopDatesRow : public QWidget
{
    Q_OBJECT

public:
    DesktopDatesRow(const DatesInfo &datesInfo, std::optional<QList<IndicatorType>> indicators, bool grayed,
                    std::shared_ptr<const DatesRowContext> context, QWidget *parent = nullptr);

    DesktopDate *startDate() const { return m_start; }
    DesktopDate *endDate() const { return m_end; }
    RepetitionIndicatorsRow *indicators() const { return m_indicators; }

    // What builds this dates row for the rows (a window's dates row). `indicatorsOf` reads the
    // indicator kinds of a row's recurrence summary.
    using IndicatorReader =
        std::function<std::optional<QList<IndicatorType>>(const DatesRowBuilder::Input &)>;
    static DatesRowBuilder::Builder builder(std::shared_ptr<const DatesRowContext> context,
                                            IndicatorReader indicatorsOf);

private:
    DesktopDate *m_start = nullptr;
    DesktopDate *m_end = nullptr;
    RepetitionIndicatorsRow *m_indicators = nullptr;
};
