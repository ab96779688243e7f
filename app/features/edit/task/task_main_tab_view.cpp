/*
 * Builds the widgets of the general tab once in the constructor, then shows each state that
 * setModel stores in m_model. User edits leave as signals, and the project and date pickers run as
 * detached coroutines holding a QPointer to the tab, which may be destroyed while a dialog is
 * open. The date rows alone are taken down and made again in this code: rebuildDates picks one of
 * two layouts and showDates fills the one that stands. Both read m_model, so it has to be assigned
 * before either runs.
 */
#include "features/edit/task/task_main_tab_view.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/domain/default_dates.h"
#include "features/edit/task/height_animation.h"
#include "features/edit/task/text_focus.h"
#include "features/edit/task/time_display_item.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/memo_text_editor.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/switch_row.h"
#include "features/shared/edit/titled_container.h"

#include <QtWidgets/QBoxLayout>

namespace {

// The row of a task without a project.
SelectionListItem noProjectItem()
{
    return SelectionListItem { .uuid = QString(),
                               .icon = IconHelper::projectIconBy(0),
                               .title = translate(QStringLiteral("project_title")) };
}

// Passes a missing date through as nullopt, which leaves it to the row how an unset date looks.
// The translated pattern receives date and time as named arguments, so each language can order the
// two parts its own way.
std::optional<QString> dateTimeText(const std::optional<QDateTime> &date, const ListDatesFormatter &dates)
{
    if (!date)
        return std::nullopt;
    return translate(QStringLiteral("date_time_format"),
                     { { QStringLiteral("date"), dates.formatDate(*date, false) },
                       { QStringLiteral("time"), dates.formatTime(*date) } });
}

// Serves as the identity of the date rows: setModel compares it with the value kept at the last
// rebuild. Two missing settings compare equal, so a task that stays without them keeps its rows.
std::optional<QString> typeTitleOf(const RepetitionEditorModel &repetition)
{
    return repetition.settings ? std::optional(repetition.settings->typeTitle) : std::nullopt;
}

// Defined by exclusion: a kind added to RepetitionType later gets shape B unless it is named here.
// The optional is tested before it is read, so no rule gives false.
bool isShapeBKind(std::optional<RepetitionType> type)
{
    return type && *type != RepetitionType::monthly && *type != RepetitionType::yearly;
}

// Compares with the length of the day's own month, so leap years need no special case: 29 February
// 2024 gives 29 == 29 and passes, 28 February 2024 gives 28 == 29 and does not.
bool endsItsMonth(const QDateTime &day)
{
    return day.date().day() == day.date().daysInMonth();
}

} // namespace

// The model and services parameters are moved from in the initialisers, so the body reads m_model
// and m_services instead. The title and memo go straight into their editors and have no place in
// the model, which is why setModel cannot overwrite typed text.
TaskMainTabView::TaskMainTabView(const QString &title, const QString &memo, TaskMainTabModel model,
                                 TaskMainTabDependencies services, QWidget *parent)
    : ScrollTabView(std::nullopt, parent)
    , m_model(std::move(model))
    , m_services(std::move(services))
{
    m_title = new RoundedTextEditor(translate(QStringLiteral("task_name_title")),
                                    translate(QStringLiteral("enter_task_name_title")), title,
                                    [this](const QString &text) { Q_EMIT titleChanged(text); });

    m_memoBlock = new QWidget;
    auto *memoLayout = new QVBoxLayout(m_memoBlock);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    memoLayout->addWidget(new EditHeader(translate(QStringLiteral("task_memo_title"))));
    m_memo = new MemoTextEditor(translate(QStringLiteral("enter_memo_title")), memo,
                                [this](const QString &text) { Q_EMIT memoChanged(text); });
    memoLayout->addWidget(m_memo);

    // The click starts a coroutine that outlives the callback, so it gets a guarded pointer and
    // not a plain this.
    m_project = new ObjectItem(translate(QStringLiteral("project_title")), QChar(), QString(),
                               [self = QPointer(this)] { AppErrorZone::runDetached(pickProject(self)); });

    m_dates = new QWidget;
    m_datesLayout = new QVBoxLayout(m_dates);
    m_datesLayout->setContentsMargins(0, 0, 0, 0);
    m_datesLayout->setSpacing(8);

    m_repetition = new RepetitionEditor;
    m_repetition->setPickers(m_services.pickers);
    m_repetition->setQueries(m_services.repetitionQueries);
    // Signals are connected to signals here: the tab passes the repetition events on unchanged and
    // needs no slots of its own.
    connect(m_repetition, &RepetitionEditor::repetitionTypeChanged, this,
            &TaskMainTabView::repetitionTypeChanged);
    connect(m_repetition, &RepetitionEditor::repetitionWeekdayAdded, this,
            &TaskMainTabView::repetitionWeekdayAdded);
    connect(m_repetition, &RepetitionEditor::repetitionWeekdayRemoved, this,
            &TaskMainTabView::repetitionWeekdayRemoved);
    connect(m_repetition, &RepetitionEditor::repetitionPeriodIncremented, this,
            &TaskMainTabView::repetitionPeriodIncremented);
    connect(m_repetition, &RepetitionEditor::repetitionPeriodDecremented, this,
            &TaskMainTabView::repetitionPeriodDecremented);
    connect(m_repetition, &RepetitionEditor::repetitionCountIncremented, this,
            &TaskMainTabView::repetitionCountIncremented);
    connect(m_repetition, &RepetitionEditor::repetitionCountDecremented, this,
            &TaskMainTabView::repetitionCountDecremented);
    connect(m_repetition, &RepetitionEditor::repetitionDeadlineDateChanged, this,
            &TaskMainTabView::repetitionDeadlineDateChanged);

    m_status = new StatusSwitcher(translate(QStringLiteral("task_status_active_title")),
                                  translate(QStringLiteral("task_status_complete_title")), m_model.isActive,
                                  [self = QPointer(this)](bool isActive) {
                                      if (self)
                                          Q_EMIT self->statusChanged(isActive);
                                  });
    m_statusBlock = new TitledContainer(translate(QStringLiteral("task_status_title")), { m_status });

    m_datesAnimation = new HeightAnimation(m_dates);
    m_repetitionAnimation = new HeightAnimation(m_repetition);

    // Lists the same widgets on each call. The date rows change inside m_dates, so a new shape
    // does not need a new list.
    setContentBuilder([this] {
        return QList<QWidget *> { m_title, m_memoBlock, m_project, m_dates, m_repetition, m_statusBlock };
    });
    // The first fill bypasses setModel and its height animations. It has to be rebuildDates and
    // not showDates, because the row pointers are still null.
    showProject();
    m_repetition->setModel(m_model.repetition);
    rebuildDates();
}

RoundedTextField *TaskMainTabView::titleField() const
{
    return m_title->field();
}

// Asked only while rebuildDates creates the time rows, so a changed clock setting reaches them at
// the next rebuild.
bool TaskMainTabView::use24HourFormat() const
{
    return m_services.is24HourFormat ? m_services.is24HourFormat() : true;
}

void TaskMainTabView::setModel(const TaskMainTabModel &model)
{
    // The stored identity belongs to the rows now on screen. A rule appearing on a task that had
    // none compares a title with nullopt and forces a rebuild; an unchanged title leads to
    // showDates, which refills the existing rows.
    const bool newKind = typeTitleOf(model.repetition) != m_datesIdentity;
    m_model = model;
    showProject();
    // The two calls bracket the change of the block, so that the animation can tell the old height
    // from the new one. The dates below follow the same pattern.
    m_repetitionAnimation->aboutToChange();
    m_repetition->setModel(m_model.repetition);
    m_repetitionAnimation->changed();
    m_datesAnimation->aboutToChange();
    if (newKind)
        rebuildDates();
    else
        showDates();
    m_datesAnimation->changed();
}

void TaskMainTabView::finishTyping()
{
    // Both pointers are null in shape A, where the loop does nothing. In shape B a time reported
    // here leaves through the timeChanged connections made in rebuildDates.
    for (TimeDisplayItem *row : { m_startTime, m_endTime })
        if (row)
            row->finishTyping();
}

void TaskMainTabView::showProject()
{
    // A missing project is replaced by a real item, so glyph and title are overwritten in that
    // case too and a removed project does not linger in the row.
    const SelectionListItem item = m_model.parentProject.value_or(noProjectItem());
    m_project->setGlyph(item.icon);
    m_project->setValue(item.title);
}

void TaskMainTabView::rebuildDates()
{
    // Stored together with the rows it describes, so that the next setModel compares against the
    // rule they were built for.
    m_datesIdentity = typeTitleOf(m_model.repetition);
    m_datesBuilt = true;
    // takeAt gives up the layout item but not its widget, hence the two separate deletions. An old
    // row may be the sender of the very signal that led here, so it is hidden now and destroyed
    // later by the event loop.
    while (QLayoutItem *item = m_datesLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Each shape fills only its own members. Without this reset, finishTyping and the row
    // accessors would still reach rows that are waiting for deletion.
    m_startRow = m_endRow = m_firstRow = nullptr;
    m_startTime = m_endTime = nullptr;

    // The time rows below dereference both dates, so a daily rule with only an end date gets shape
    // A.
    const bool bothDates = m_model.startDate && m_model.endDate;
    m_shape = isShapeBKind(m_model.repetition.type) && bothDates ? DatesShape::b : DatesShape::a;
    QPointer<TaskMainTabView> self(this);
    if (m_shape == DatesShape::a) {
        m_startRow = new DateDisplayItem(translate(QStringLiteral("task_dates_title")),
                                         translate(QStringLiteral("project_start_at_title")), std::nullopt,
                                         [self] { AppErrorZone::runDetached(pickDate(self, true)); });
        m_endRow =
            new DateDisplayItem(std::nullopt, translate(QStringLiteral("project_finish_before_title")),
                                std::nullopt, [self] { AppErrorZone::runDetached(pickDate(self, false)); });
        m_datesLayout->addWidget(m_startRow);
        m_datesLayout->addWidget(m_endRow);
    } else {
        m_firstRow = new DateDisplayItem(translate(QStringLiteral("task_dates_title")),
                                         translate(QStringLiteral("repetition_start_date")), std::nullopt,
                                         [self] { AppErrorZone::runDetached(pickFirstOccurrence(self)); });
        m_startTime =
            new TimeDisplayItem(translate(QStringLiteral("start_at")), *m_model.startDate, use24HourFormat());
        m_endTime = new TimeDisplayItem(translate(QStringLiteral("finish_before")), *m_model.endDate,
                                        use24HourFormat());
        // timeChanged carries a whole QDateTime and goes out through the same signals as the picks
        // of shape A, so the host can treat both shapes alike.
        connect(m_startTime, &TimeDisplayItem::timeChanged, this,
                [this](const QDateTime &date) { Q_EMIT startDateChanged(date); });
        connect(m_endTime, &TimeDisplayItem::timeChanged, this,
                [this](const QDateTime &date) { Q_EMIT endDateChanged(date); });
        m_datesLayout->addWidget(m_firstRow);
        m_datesLayout->addWidget(m_startTime);
        m_datesLayout->addWidget(m_endTime);
    }
    // showDates may call back into this method when a date is missing in shape B, but the
    // recursion ends there: with a date missing the shape chosen above is A.
    showDates();
}

// Relies on m_shape to know which row pointers are set; those of the other shape are null.
void TaskMainTabView::showDates()
{
    const ListDatesFormatter dates(*m_services.deviceSettings);
    if (m_shape == DatesShape::a) {
        m_startRow->setValue(dateTimeText(m_model.startDate, dates));
        m_endRow->setValue(dateTimeText(m_model.endDate, dates));
        return;
    }
    if (!m_model.startDate || !m_model.endDate) {
        // Dates cleared under a shape B rule: fall back to the rows that can show a missing date.
        rebuildDates();
        return;
    }
    // The day comes from the end date, the same field that pickFirstOccurrence opens on and
    // reports.
    m_firstRow->setValue(dates.formatDate(*m_model.endDate, false));
    m_startTime->setDateTime(*m_model.startDate);
    m_endTime->setDateTime(*m_model.endDate);
}

// Static, with the guarded pointer passed by value: parameters are copied into the coroutine
// frame, and self is tested again after the wait.
QCoro::Task<> TaskMainTabView::pickProject(QPointer<TaskMainTabView> self)
{
    releaseTextFocus();
    if (!self || !self->m_services.pickObject)
        co_return;
    ObjectSelectionOptions options;
    // A task without a project passes the uuid of noProjectItem, so the picker gets exactly one
    // selected entry in either case.
    options.selectedObjectUuids = { self->m_model.parentProject.value_or(noProjectItem()).uuid };
    // Copied into the frame, because m_services goes away with the tab while the picker may still
    // be open.
    const ObjectSelectionDialog picker = self->m_services.pickObject;
    QPointer<QWidget> anchor = self->m_project;
    const std::optional<SelectionListItem> picked = co_await picker(anchor, SelectionType::project, options);
    // A picker that returns nothing emits nothing, and the current project stays.
    if (picked && self)
        Q_EMIT self->parentChanged(*picked);
}

QCoro::Task<> TaskMainTabView::pickDate(QPointer<TaskMainTabView> self, bool start)
{
    releaseTextFocus();
    if (!self || !self->m_services.pickers || !self->m_services.pickers->showDateTimeDialog)
        co_return;
    std::optional<QDateTime> date = start ? self->m_model.startDate : self->m_model.endDate;
    if (!date) {
        // An empty row starts on the other date's day (or today) at the default time.
        const std::optional<QDateTime> other = start ? self->m_model.endDate : self->m_model.startDate;
        if (self->m_services.settings) {
            // The local shared pointer keeps the settings alive during the wait, even if the tab
            // is destroyed meanwhile.
            const std::shared_ptr<AppSettings> settings = self->m_services.settings->shared();
            date =
                co_await (start ? getDefaultStartDate(settings, other) : getDefaultEndDate(settings, other));
        } else
            date = other.value_or(Clock::now());
        // Needed after the wait for the default date: everything below reads the tab again.
        if (!self)
            co_return;
    }
    DateTimeDialogOptions options;
    options.selectionType = DateTimeSelectionType::day;
    options.showTimeSelector = true;
    options.showQuickDateButtons = true;
    options.showIndicators = true;
    // When the button is offered, the callback may receive nullopt, which is passed on as it is
    // and tells the host that the date is now unset.
    options.showNoDateButton = !self->m_model.repetition.type.has_value();
    // Holds the pickers for as long as the dialog runs, independent of the tab's own reference.
    const std::shared_ptr<DateTimePickers> pickers = self->m_services.pickers;
    co_await pickers->showDateTimeDialog(
        self, date,
        [self, start](std::optional<QDateTime> picked) {
            if (self) {
                if (start)
                    Q_EMIT self->startDateChanged(picked);
                else
                    Q_EMIT self->endDateChanged(picked);
            }
            return true;
        },
        options);
}

QCoro::Task<> TaskMainTabView::pickFirstOccurrence(QPointer<TaskMainTabView> self)
{
    releaseTextFocus();
    if (!self || !self->m_services.pickers || !self->m_services.pickers->showDateTimeDialog)
        co_return;
    DateTimeDialogOptions options;
    options.selectionType = DateTimeSelectionType::day;
    // The time rows edit the times in shape B, so this dialog deals with the day alone.
    options.showTimeSelector = false;
    options.showQuickDateButtons = true;
    options.showIndicators = true;
    options.showNoDateButton = false;
    // With this rule 30 April can be chosen but 30 May cannot, since May has 31 days.
    if (self->m_model.repetition.type == RepetitionType::lastDayOfMonth)
        options.enabledDayPredicate = endsItsMonth;
    const std::shared_ptr<DateTimePickers> pickers = self->m_services.pickers;
    co_await pickers->showDateTimeDialog(
        self, self->m_model.endDate,
        [self](std::optional<QDateTime> picked) {
            // Unlike pickDate, an empty pick is dropped, because shape B cannot show a missing
            // date. Only the end date is reported from here.
            if (self && picked)
                Q_EMIT self->endDateChanged(picked);
            return true;
        },
        options);
}
