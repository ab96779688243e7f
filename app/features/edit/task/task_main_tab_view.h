#pragma once

#include "core/common/required.h"
#include "features/edit/task/repetition_editor.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "features/shared/popup/object_selection_options.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class DateDisplayItem;
class DeviceSettings;
class HeightAnimation;
class MemoTextEditor;
class ObjectItem;
class QVBoxLayout;
class RoundedTextEditor;
class RoundedTextField;
class StatusSwitcher;
class TimeDisplayItem;

// What the general tab shows of the task editor's state (the two texts are read once, when the tab
// is built).
struct TaskMainTabModel
{
    std::optional<SelectionListItem> parentProject;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // The display form of the working rule and the working rule's kind.
    RepetitionEditorModel repetition;
    bool isActive = true;
};

// What the general tab reaches outside itself, handed in by its host.
struct TaskMainTabDependencies
{
    DateTimePickersRef pickers;
    ObjectSelectionDialog pickObject;
    // The default start and end times for empty date rows; none (a tab shown on its own): the
    // current time of day.
    std::optional<Required<AppSettings>> settings;
    // The device's clock; none: 24-hour.
    std::function<bool()> is24HourFormat;
    // The date and time patterns of the date rows.
    Required<const DeviceSettings> deviceSettings;
    RepetitionQueries repetitionQueries;
};

// The general tab of the task editor: the title, the memo, the project row, the dates, the
// repetition block and the status switch, top to bottom. It changes nothing itself: every user
// action is reported through the signal named after the editor's event, and the host hands the new
// state to `setModel`. Later states never overwrite what is typed in the two text fields.
//
// The dates take one of two shapes, chosen again only when the kind of recurrence changes (a new
// period or count keeps the rows and what their time editors hold):
// - A (no rule, monthly, yearly): a start and an end row, each opening the date-time picker; "no
//   date" is offered only while the task does not repeat;
// - B (daily, weekly, by weekdays, last day of month): the first-occurrence row (the day of the end
//   date; for the last day of the month only days that end their month) and the start and end time
//   rows. Shape B needs both dates: without them the tab keeps shape A.
// A change of the height of the dates or of the repetition block animates over 300 ms.
class TaskMainTabView : public ScrollTabView
{
    Q_OBJECT

public:
    enum class DatesShape { a, b };

    TaskMainTabView(const QString &title, const QString &memo, TaskMainTabModel model,
                    TaskMainTabDependencies services, QWidget *parent = nullptr);

    void setModel(const TaskMainTabModel &model);
    // Reports a time still being typed into a time row (before a save).
    void finishTyping();
    const TaskMainTabModel &model() const { return m_model; }

    // The title field: the editor frame's focus node of this tab.
    RoundedTextField *titleField() const;
    RoundedTextEditor *titleEditor() const { return m_title; }
    MemoTextEditor *memoEditor() const { return m_memo; }
    ObjectItem *projectRow() const { return m_project; }
    RepetitionEditor *repetitionEditor() const { return m_repetition; }
    StatusSwitcher *statusSwitcher() const { return m_status; }
    DatesShape datesShape() const { return m_shape; }
    QWidget *datesSection() const { return m_dates; }
    // Shape A: start and end rows; shape B: the first-occurrence row (start) only.
    DateDisplayItem *startDateRow() const { return m_startRow; }
    DateDisplayItem *endDateRow() const { return m_endRow; }
    DateDisplayItem *firstOccurrenceRow() const { return m_firstRow; }
    TimeDisplayItem *startTimeRow() const { return m_startTime; }
    TimeDisplayItem *endTimeRow() const { return m_endTime; }

Q_SIGNALS:
    void titleChanged(const QString &title);
    void memoChanged(const QString &memo);
    void parentChanged(const std::optional<SelectionListItem> &item);
    void startDateChanged(const std::optional<QDateTime> &date);
    void endDateChanged(const std::optional<QDateTime> &date);
    void statusChanged(bool isActive);

    void repetitionTypeChanged(std::optional<RepetitionType> type);
    void repetitionWeekdayAdded(int weekday);
    void repetitionWeekdayRemoved(int weekday);
    void repetitionPeriodIncremented();
    void repetitionPeriodDecremented();
    void repetitionCountIncremented();
    void repetitionCountDecremented();
    void repetitionDeadlineDateChanged(const QDateTime &date);

private:
    static QCoro::Task<> pickProject(QPointer<TaskMainTabView> self);
    static QCoro::Task<> pickDate(QPointer<TaskMainTabView> self, bool start);
    static QCoro::Task<> pickFirstOccurrence(QPointer<TaskMainTabView> self);

    void showProject();
    void rebuildDates();
    void showDates();
    bool use24HourFormat() const;

    TaskMainTabModel m_model;
    TaskMainTabDependencies m_services;
    RoundedTextEditor *m_title;
    QWidget *m_memoBlock;
    MemoTextEditor *m_memo;
    ObjectItem *m_project;
    QWidget *m_dates;
    QVBoxLayout *m_datesLayout;
    RepetitionEditor *m_repetition;
    HeightAnimation *m_datesAnimation;
    HeightAnimation *m_repetitionAnimation;
    QWidget *m_statusBlock;
    StatusSwitcher *m_status;
    DatesShape m_shape = DatesShape::a;
    std::optional<QString> m_datesIdentity;
    bool m_datesBuilt = false;
    DateDisplayItem *m_startRow = nullptr;
    DateDisplayItem *m_endRow = nullptr;
    DateDisplayItem *m_firstRow = nullptr;
    TimeDisplayItem *m_startTime = nullptr;
    TimeDisplayItem *m_endTime = nullptr;
};
