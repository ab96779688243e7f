/*
 * Lays out the picker's widgets once; after that, each bloc state only pushes new values into them
 * through render(). Time edits and the today and tomorrow buttons do not touch the widgets: they
 * add a DateTimeChanged to the bloc, and the resulting state comes back to render(). The answer
 * leaves through the onSelected callback, from done() or noDate(), and the surrounding overlay
 * route is closed from there. While nothing is chosen, shownDate() provides a default that is
 * drawn but not reported, since done() passes on the state's own empty value.
 */
#include "features/popup/date_time/date_time_selection_body.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/popup/date_time/calendar_widget.h"
#include "features/popup/date_time/date_time_selection_bloc.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int padding = 16;
// 350 - 2 * 16 = 318. The 350 repeats DateTimeSelectionScreen::width, so the two have to change
// together.
constexpr int contentWidth = 350 - 2 * padding;
constexpr int quickGap = 8;
// Bounds the backward search in rangeOf(), which would otherwise not end for a predicate that
// rejects every day.
const QDate earliestDay(1900, 1, 1);

RoundedButton *quickButton(const QString &title, std::function<void()> action, QWidget *parent)
{
    // (318 - 16) / 3 = 100 in whole pixels. Three buttons and two gaps take 316, and the stretch
    // at the row's end absorbs the other 2. The width stays the same when only two buttons are
    // shown.
    const int width = (contentWidth - 2 * quickGap) / 3;
    auto *button =
        new QVFilledButton(title, QSize(width, 36), Qt::transparent, 10,
                           TextStyle { .size = 14, .weight = 600, .color = QColor::fromRgba(0xFF66A1FF) },
                           std::move(action), parent);
    ThemeHolder::follow(button,
                        [button] { button->setBackgroundColor(ui::themed(button, 0xFF1E2022, 0xFFF4F4F4)); });
    return button;
}
} // namespace

DateTimeSelectionBody::DateTimeSelectionBody(DateTimeSelectionBloc *bloc,
                                             DateTimePickers::OnSelected onSelected,
                                             DateTimeDialogOptions options, bool use24HourFormat,
                                             int firstDayOfWeek, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_onSelected(std::move(onSelected))
    , m_options(std::move(options))
    , m_firstDayOfWeek(firstDayOfWeek)
{
    setObjectName(QStringLiteral("DateTimeSelectionBody"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    m_calendar = new CalendarWidget(bloc, this);
    layout->addWidget(m_calendar);

    const QDateTime shown = shownDate(bloc->state());
    if (m_options.showQuickDateButtons) {
        layout->addSpacing(12);
        auto *row = new QHBoxLayout;
        row->setSpacing(quickGap);
        // This button depends on both options: with the quick buttons off it is not made either,
        // and noDateButton() returns null.
        if (m_options.showNoDateButton) {
            m_noDate = quickButton(
                Localization::text(QStringLiteral("no_date_title")), [this] { noDate(); }, this);
            row->addWidget(m_noDate);
        }
        m_today = quickButton(
            Localization::text(QStringLiteral("today_title")), [this] { chooseDay(0); }, this);
        m_tomorrow = quickButton(
            Localization::text(QStringLiteral("tomorrow_title")), [this] { chooseDay(1); }, this);
        row->addWidget(m_today);
        row->addWidget(m_tomorrow);
        row->addStretch(1);
        layout->addLayout(row);
    }
    if (m_options.showTimeSelector) {
        layout->addSpacing(16);
        m_timeEditor = new DTimeEditor(shown, use24HourFormat, [this](const QDateTime &time) {
            // Only the hour and minute come from the editor; the day is read from the current
            // state, as it may have changed since the editor was made. With no choice yet, an edit
            // to 09:20 chooses today at 09:20.
            const QDateTime base = shownDate(m_bloc->state());
            m_bloc->add(DateTimeChanged {
                DateTimeExt::cloneWithTime(base, time.time().hour(), time.time().minute()) });
        });
        layout->addWidget(m_timeEditor, 0, Qt::AlignHCenter);
        layout->addSpacing(16);
    } else {
        layout->addSpacing(16);
    }
    layout->addWidget(new HDivider(this));
    layout->addSpacing(12);
    m_done = new RoundedButton(
        Localization::text(QStringLiteral("done_title")).toUpper(), QSize(contentWidth, 44),
        [this] { done(); }, this);
    layout->addWidget(m_done);

    // Subscribing and the first draw come last because render() uses m_calendar and m_done without
    // a null check; only the time editor may be absent.
    m_bloc->listen(this, [this](const DateTimeSelectionState &state) { render(state); });
    render(m_bloc->state());
}

QDateTime DateTimeSelectionBody::shownDate(const DateTimeSelectionState &state)
{
    if (state.dateTime)
        return *state.dateTime;
    // The clock is read on each call, so the default may move on between two renders. Example:
    // 14:37 gives 37 / 10 * 10 = 30, so 14:30 with seconds and milliseconds 0.
    const QDateTime now = Clock::now();
    return DateTimeExt::setHour(now, now.time().hour(), now.time().minute() / 10 * 10, 0, 0);
}

DateTimeSelectionBody::Range
DateTimeSelectionBody::rangeOf(const QDateTime &shown, DateTimeSelectionType type,
                               const std::function<bool(const QDateTime &)> &enabledDayPredicate,
                               int firstDayOfWeek)
{
    if (type == DateTimeSelectionType::day)
        return {};
    Range range;
    QDateTime end;
    if (type == DateTimeSelectionType::week) {
        range.start = DateTimeExt::startOfWeekDt(shown, firstDayOfWeek);
        end = DateTimeExt::startOfDay(DateTimeExt::endOfWeekDt(shown, firstDayOfWeek));
    } else {
        range.start = DateTimeExt::startOfDay(DateTimeExt::setDay(shown, 1));
        end = DateTimeExt::startOfDay(DateTimeExt::lastDayOfMonth(shown));
    }
    // Both ends are starts of days, so the predicate is asked about midnight values. Example: in
    // month mode with 17 March shown and days after the 20th rejected, the end steps from 31 back
    // to 20 March and the start stays 1 March. Without a predicate the end is not moved.
    while (enabledDayPredicate && !enabledDayPredicate(end)) {
        end = DateTimeExt::subDays(end, 1);
        if (end.date() < earliestDay)
            return {}; // no day may be chosen: nothing to mark
    }
    range.end = end;
    return range;
}

// With no choice, the calendar and the time editor show the default from shownDate(), and Done
// stays enabled because reporting no date is a valid answer.
void DateTimeSelectionBody::render(const DateTimeSelectionState &state)
{
    const QDateTime shown = shownDate(state);
    const Range range =
        rangeOf(shown, m_options.selectionType, m_options.enabledDayPredicate, m_firstDayOfWeek);
    m_calendar->setInputs({ .focusedDay = state.focusedDate,
                            .selectedDay = shown,
                            .rangeStart = range.start,
                            .rangeEnd = range.end,
                            .selectionType = m_options.selectionType,
                            .enabledDayPredicate = m_options.enabledDayPredicate,
                            .showIndicators = m_options.showIndicators,
                            .firstDayOfWeek = m_firstDayOfWeek });
    // The state caused by the editor's own edit also arrives here; the comparison avoids setting a
    // value the editor already holds.
    if (m_timeEditor && m_timeEditor->time() != shown)
        m_timeEditor->setTime(shown);
    // A step of the arrows may land on a day that may not be chosen; such a value is not reported.
    m_done->setButtonEnabled(!state.dateTime ||
                             m_bloc->isEnabledDay(DateTimeExt::startOfDay(*state.dateTime)));
}

// Changes the day and keeps the hour and minute shown: with 14:30 shown, 1 gives tomorrow at
// 14:30. The day is not tested against the predicate here; render() disables Done for a rejected
// one.
void DateTimeSelectionBody::chooseDay(int daysFromToday)
{
    const QDateTime shown = shownDate(m_bloc->state());
    const QDateTime day = DateTimeExt::addDays(DateTimeExt::startOfDay(Clock::now()), daysFromToday);
    m_bloc->add(
        DateTimeChanged { DateTimeExt::cloneWithTime(day, shown.time().hour(), shown.time().minute()) });
}

void DateTimeSelectionBody::noDate()
{
    // Answers directly, without an event to the bloc, so the state keeps its former choice.
    if (m_onSelected)
        m_onSelected(std::nullopt); // the picker closes whatever the answer
    closePicker();
}

void DateTimeSelectionBody::done()
{
    // Enter calls this method without going through the button, so the disabled state has to be
    // tested here too.
    if (!m_done->isButtonEnabled())
        return;
    // A callback that returns false keeps the picker open, so that another value can be chosen.
    // Without a callback nothing is closed.
    if (m_onSelected && m_onSelected(m_bloc->state().dateTime))
        closePicker();
}

void DateTimeSelectionBody::closePicker()
{
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

void DateTimeSelectionBody::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the keypad. Qt passes a key event up to this
    // widget when the focused child ignores it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
