/*
 * Puts one open picker together: it creates the bloc, queues the first focus event, builds the
 * body on that bloc and wraps the body in a dialog or popup frame. The bloc has to exist before
 * the body, which reads its state while being constructed. The screen also ends the bloc's life in
 * its destructor.
 */
#include "features/popup/date_time/date_time_selection_screen.h"

#include "core/common/clock.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/rounded_popup.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/popup/date_time/calendar_widget.h"
#include "features/popup/date_time/date_time_selection_bloc.h"
#include "features/popup/date_time/date_time_selection_body.h"

#include <QtWidgets/QVBoxLayout>

DateTimeSelectionScreen::DateTimeSelectionScreen(DateTimePickers::OnSelected onSelected,
                                                 std::optional<QDateTime> date, DateTimeDialogOptions options,
                                                 bool isDialog, const DateTimePickerDependencies &services,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_isDialog(isDialog)
{
    setObjectName(QStringLiteral("DateTimeSelectionScreen"));
    // With indicators off an empty reader is passed, so no markers are read. The bloc gets no
    // QObject parent, which is why the destructor has to dispose of it. The options are read here
    // before they are moved into the body.
    m_bloc = new DateTimeSelectionBloc(date, options.selectionType, options.enabledDayPredicate,
                                       options.showIndicators ? services.markers : DateTimeMarkersReader {});
    // The first month's markers.
    m_bloc->add(FocusedDateChanged { date ? *date : Clock::now() });
    // Both services are optional: without them the clock is a 24-hour one and the first day of the
    // week is 0.
    const bool use24Hour = !services.is24HourFormat || services.is24HourFormat();
    const int firstDayOfWeek = services.firstDayOfWeek ? services.firstDayOfWeek() : 0;
    m_body = new DateTimeSelectionBody(m_bloc, std::move(onSelected), std::move(options), use24Hour,
                                       firstDayOfWeek);
    QWidget *frame = nullptr;
    if (isDialog) {
        frame = new RoundedDialog(width, m_body);
    } else {
        // The popup takes the dialog's fill, on which the time boxes and the divider stand out.
        auto *popup = new RoundedPopup(width, std::nullopt, m_body, Qt::white);
        ThemeHolder::follow(popup,
                            [popup] { popup->setBackground(ui::themed(popup, 0xFF2C2D2F, 0xFFFFFFFF)); });
        frame = popup;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Focus given to the screen lands on the calendar, so keys work there without a click first.
    setFocusProxy(m_body->calendar());
    if (!isDialog)
        setAlignedDialogOuterMargins(this, RoundedPopup::shadowMargins());
}

DateTimeSelectionScreen::~DateTimeSelectionScreen()
{
    // Runs before ~QWidget deletes the child widgets. The body still holds its plain pointer to
    // the bloc then, so it must not use the bloc while being destroyed.
    m_bloc->dispose();
}
