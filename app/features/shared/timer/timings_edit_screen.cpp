/*
 * Draws one timing as a start row and a stop row and turns taps into events for a TimingsEditBloc,
 * which holds the dates being edited. Data goes round in a circle: pick() reads the bloc's state,
 * the dialog's answer goes back as an event, and render() redraws the rows and buttons from the
 * new state. Save and delete queue their event first and close the page after it. The destructor
 * then releases the bloc and ties the caller's callback to the bloc's destruction, not the page's.
 */
#include "features/shared/timer/timings_edit_screen.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/shared/timer/date_item.h"
#include "features/shared/timer/timer_page_stack.h"
#include "features/shared/timer/timings_edit_bloc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The arguments are held by value because this coroutine is still suspended on the dialog after
// requestDelete() has returned.
QCoro::Task<> confirmDelete(QPointer<QWidget> context, std::function<void()> confirmed)
{
    co_await showConfirmationDialog(context, translate(QStringLiteral("delete_timing_dialog_msg")),
                                    std::move(confirmed), translate(QStringLiteral("delete_timing_title")),
                                    std::nullopt, translate(QStringLiteral("cancel_title")));
}

// The shared pointer keeps the pickers alive while the dialog is open. The page and the bloc are
// held weakly, since either may be gone by the time a date is chosen.
QCoro::Task<> pickDate(QPointer<TimingsEditScreen> screen, std::shared_ptr<DateTimePickers> pickers,
                       QDateTime date, bool start, QPointer<TimingsEditBloc> bloc)
{
    DateTimeDialogOptions options;
    // The change events carry a plain QDateTime, so the bloc could not be told of a cleared date;
    // the dialog therefore offers no button for one.
    options.showQuickDateButtons = false;
    options.showNoDateButton = false;
    options.showIndicators = false;
    options.showTimeSelector = true;
    options.minuteStep = 1;
    co_await pickers->showDateTimeDialog(
        screen, date,
        [bloc, start](std::optional<QDateTime> picked) {
            // An empty answer leaves the date in the bloc as it was.
            if (bloc && picked) {
                if (start)
                    bloc->add(TEStartDateChangedEvent { *picked });
                else
                    bloc->add(TEStopDateChangedEvent { *picked });
            }
            return true;
        },
        options);
}

} // namespace

// Members are initialised in the order the class declares them, so m_deviceSettings is copied
// before `services` is moved into the bloc. Declaring it after m_bloc would read a moved-from
// object.
TimingsEditScreen::TimingsEditScreen(TimerDependencies services, TimerNavigation navigation,
                                     std::shared_ptr<const TimingItemInfo> row, std::function<void()> onClose,
                                     QWidget *parent)
    : QWidget(parent)
    , m_navigation(std::move(navigation))
    , m_deviceSettings(services.deviceSettings)
    // Not a child: the holder outlives the page until its write is done.
    , m_bloc(new TimingsEditBloc(std::move(services), std::move(row)))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("TimingsEditScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    auto *cancelButton = new QPushButton(translate(QStringLiteral("cancel_title")), bar);
    cancelButton->setFlat(true);
    connect(cancelButton, &QPushButton::clicked, this, &TimingsEditScreen::cancel);
    auto *title = new QLabel(translate(QStringLiteral("add_time_title")), bar);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    m_save = new QPushButton(translate(QStringLiteral("save_title")), bar);
    m_save->setFlat(true);
    connect(m_save, &QPushButton::clicked, this, &TimingsEditScreen::save);
    barLayout->addWidget(cancelButton);
    barLayout->addWidget(title, 1);
    barLayout->addWidget(m_save);
    column->addWidget(bar);

    m_start = new DateItem(
        translate(QStringLiteral("begin_title")), [this] { pick(true); }, this);
    m_start->setObjectName(QStringLiteral("startItem"));
    // The stop row starts without a tap handler; render() sets or clears it, because that depends
    // on whether the timing runs.
    m_stop = new DateItem(translate(QStringLiteral("end_title")), {}, this);
    m_stop->setObjectName(QStringLiteral("stopItem"));
    column->addWidget(m_start);
    column->addWidget(m_stop);
    column->addSpacing(4);

    m_delete = new QPushButton(translate(QStringLiteral("delete_timing_title")), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setMaximumHeight(50);
    m_delete->setMinimumHeight(44);
    // The colour is looked up inside the callback, so each run uses the theme of that moment.
    ThemeHolder::follow(m_delete, [this] {
        const QString red =
            ThemeHolder::of(m_delete).isDark() ? QStringLiteral("#FB3066") : QStringLiteral("#FF2D55");
        m_delete->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: 2px solid %1; border-radius: 12px;"
                           " color: white; font-size: 16px; font-weight: 600; padding: 0 24px; }")
                .arg(red));
    });
    column->addWidget(m_delete, 0, Qt::AlignHCenter);
    connect(m_delete, &QPushButton::clicked, this, &TimingsEditScreen::requestDelete);
    column->addStretch();

    // render() touches both rows and two buttons, so this has to follow their creation. The direct
    // call fills the page from the state the bloc already holds; the listener takes over for later
    // changes.
    m_bloc->listen(this, [this](const TimingsEditState &state) { render(state); });
    render(m_bloc->state());
    m_bloc->add(TEInitEvent {});
}

TimingsEditScreen::~TimingsEditScreen()
{
    // The caller re-reads once the write has finished: the holder goes when its last handler has.
    std::function<void()> onClose = std::move(m_onClose);
    TimingsEditBloc *bloc = m_bloc;
    // The receiver is the application, since a connection to this page would be dropped with it,
    // and the lambda owns its copy of the callback. Connecting before dispose() means that even an
    // immediate destruction is noticed.
    QObject::connect(bloc, &QObject::destroyed, QCoreApplication::instance(), [onClose] {
        if (onClose)
            onClose();
    });
    bloc->dispose();
}

QString TimingsEditScreen::formatDate(const QDateTime &date, const DeviceSettings &settings)
{
    // The skeleton names the parts wanted, full month and day, and the locale decides their order,
    // as in "March 5" or "5 March".
    const QString monthDay =
        DateTimeStringFormatter::patternForSkeleton(QStringLiteral("MMMMd"), Localization::locale());
    return DateTimeStringFormatter::toFormattedString(date, monthDay) + QStringLiteral("   ") +
        DateTimeFormatter(settings).formatTime(date);
}

void TimingsEditScreen::render(const TimingsEditState &state)
{
    m_start->setValue(state.startDate ? formatDate(*state.startDate, *m_deviceSettings) : QString());
    // A stop date is shown whenever there is one; without it the text tells a running timing from
    // one whose stop is still to be chosen.
    if (state.stopDate)
        m_stop->setValue(formatDate(*state.stopDate, *m_deviceSettings));
    else
        m_stop->setValue(
            translate(state.inProgress ? QStringLiteral("in_progress") : QStringLiteral("not_set")));
    // The stop of a running timing cannot be picked: an empty handler replaces one set by an
    // earlier render.
    if (state.inProgress)
        m_stop->setOnTap({});
    else
        m_stop->setOnTap([self = QPointer(this)] {
            if (self)
                self->pick(false);
        });
    // A stopped or a running timing can be saved, while a new one has to wait until its stop is
    // picked.
    m_save->setEnabled(state.stopDate.has_value() || state.inProgress);
    m_delete->setVisible(!state.isAddingTime);
}

void TimingsEditScreen::pick(bool start)
{
    // The dialog is a callable that may be unset; a tap then does nothing.
    if (!m_navigation.pickers || !m_navigation.pickers->showDateTimeDialog)
        return;
    const TimingsEditState &state = m_bloc->state();
    const std::optional<QDateTime> date = start ? state.startDate : state.stopDate;
    // With no date yet, as for the stop of a new timing, the dialog gets an invalid QDateTime.
    // Dropping the returned task does not cancel it: a QCoro coroutine runs on to its end.
    auto pending = pickDate(this, m_navigation.pickers, date.value_or(QDateTime()), start, m_bloc);
    Q_UNUSED(pending);
}

void TimingsEditScreen::save()
{
    // The method is public, so a direct call must meet the same condition as a click on the
    // button.
    if (!m_save->isEnabled())
        return;
    // The event has to be queued before the page closes, because closing ends in the destructor,
    // which disposes the bloc.
    m_bloc->add(TESaveEvent {});
    closePage();
}

void TimingsEditScreen::cancel()
{
    // Picked dates live in the bloc's state until a save, so closing without an event drops them.
    closePage();
}

void TimingsEditScreen::requestDelete()
{
    // The page may go away while the question is open, and the answer is then ignored.
    QPointer<TimingsEditScreen> self(this);
    auto pending = confirmDelete(this, [self] {
        if (!self)
            return;
        self->m_bloc->add(TEDeleteEvent { self->m_bloc->row() });
        self->closePage();
    });
    Q_UNUSED(pending);
}

void TimingsEditScreen::closePage()
{
    // Without a stack the deletion is deferred, because this can run inside a click of one of the
    // page's own buttons, which must outlive its signal.
    if (TimerPageStack *stack = TimerPageStack::of(this))
        stack->pop(this);
    else
        deleteLater();
}

void navigateToTimingsEdit(QWidget *context, TimerDependencies services, TimerNavigation navigation,
                           std::function<void()> onClose, std::shared_ptr<const TimingItemInfo> row)
{
    auto *page =
        new TimingsEditScreen(std::move(services), std::move(navigation), std::move(row), std::move(onClose));
    if (TimerPageStack *stack = TimerPageStack::of(context)) {
        stack->push(page);
        return;
    }
    // Closing the window by its frame must also destroy the page, as the destructor is what
    // releases the bloc and leads to `onClose`.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(420, 300);
    page->show();
}
