#pragma once

#include "core/domain/model/repetition.h"
#include "features/edit/domain/repetition_settings.h"
#include "features/edit/task/repetition_queries.h"

#include <QtWidgets/QWidget>

#include <optional>

class BorderContainer;
class DeadlineDateView;
class EditHeader;
class PeriodEditor;
class QVBoxLayout;
class RepetitionCounter;
class TypeSelector;
class WeekdaySelector;

// What the repetition editor shows: the display form of the working rule (none when the task does
// not repeat or a date is missing) and the working rule's kind.
struct RepetitionEditorModel
{
    std::optional<RepetitionSettings> settings;
    std::optional<RepetitionType> type;

    friend bool operator==(const RepetitionEditorModel &, const RepetitionEditorModel &) = default;
};

// The recurrence block of the task editor's general tab: the caption "repetition" over a bordered
// box with, one below the other and separated by thin lines, the kind row, the weekdays (when the
// rule lists some), the period (when it has a period title), the counter (when the task repeats)
// and the last occurrence (when a count is set). It holds no state: every control reports its
// action through the signal named after the editor's event, and the editor is handed the new model.
class RepetitionEditor : public QWidget
{
    Q_OBJECT

public:
    explicit RepetitionEditor(QWidget *parent = nullptr);

    void setModel(const RepetitionEditorModel &model);
    const RepetitionEditorModel &model() const { return m_model; }
    void setPickers(DateTimePickersRef pickers);
    void setQueries(RepetitionQueries queries);

    TypeSelector *typeSelector() const { return m_type; }
    WeekdaySelector *weekdaySelector() const { return m_weekdays; }
    PeriodEditor *periodEditor() const { return m_period; }
    RepetitionCounter *counter() const { return m_counter; }
    DeadlineDateView *deadlineView() const { return m_deadline; }
    // The rows shown, top to bottom.
    QList<QWidget *> shownRows() const;

Q_SIGNALS:
    void repetitionTypeChanged(std::optional<RepetitionType> type);
    void repetitionWeekdayAdded(int weekday);
    void repetitionWeekdayRemoved(int weekday);
    void repetitionPeriodIncremented();
    void repetitionPeriodDecremented();
    void repetitionCountIncremented();
    void repetitionCountDecremented();
    void repetitionDeadlineDateChanged(const QDateTime &date);

private:
    void layoutRows();

    RepetitionEditorModel m_model;
    EditHeader *m_header;
    BorderContainer *m_box;
    QVBoxLayout *m_rows;
    TypeSelector *m_type;
    WeekdaySelector *m_weekdays;
    PeriodEditor *m_period;
    RepetitionCounter *m_counter;
    DeadlineDateView *m_deadline;
    QList<QWidget *> m_dividers;
    QList<QWidget *> m_shown;
};
