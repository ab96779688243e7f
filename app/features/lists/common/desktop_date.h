#pragma once

#include "core/presentation/widgets/lists/dates_info.h"
#include "features/lists/common/qv_dates_row_bloc.h"

#include <QtCore/QDateTime>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

struct DateTimePickers;
class QLabel;

// What a date chip opens its picker with and stores the picked date through.
struct DatesRowContext
{
    std::shared_ptr<DateTimePickers> pickers;
    // Read when a picker opens, so that the registrations may come after the rows' setup.
    std::function<DatesRowDependencies()> services;
};

// One date of a dates row: a label and the date text on a pill. Tapping the pill opens the
// date-time picker under it, with the date preselected; the picker gets its own QVDatesRowBloc for
// the object of the surrounding row and every pick goes to `onChange` (none for "no date"). Escape
// or a click beside the picker closes it without a change.
class DesktopDate : public QWidget
{
    Q_OBJECT

public:
    // Receives the picker the choice was made in (the holder is found from it) and the choice.
    using OnChange = std::function<void(QWidget *context, std::optional<QDateTime> date)>;

    DesktopDate(QString label, QString dateText, std::optional<QDateTime> date, DatesStatus status,
                OnChange onChange, bool expandLabel, bool grayed,
                std::shared_ptr<const DatesRowContext> context, QWidget *parent = nullptr);

    // The colours in the current theme.
    QColor labelColor() const;
    QColor dateColor() const;
    QWidget *chip() const { return m_chip; }
    // The chip stands on a side panel: its pill takes the panel chip colour.
    void setOnPanel(bool onPanel);
    QString dateText() const { return m_dateText; }

    // Opens the picker, as a tap on the chip does.
    void openPicker();

    // The date text colour for a status.
    static QColor dateColorFor(DatesStatus status, bool hasDate, bool grayed, bool dark);

private:
    void applyColors();

    QString m_dateText;
    std::optional<QDateTime> m_date;
    DatesStatus m_status;
    OnChange m_onChange;
    bool m_grayed;
    std::shared_ptr<const DatesRowContext> m_context;
    QLabel *m_label;
    QWidget *m_chip;
};
