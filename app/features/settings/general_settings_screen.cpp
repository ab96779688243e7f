/*
 * Builds the general settings page around its own bloc. Tapping a time row opens a picker on the
 * loaded value, and the picked time goes to the bloc as an event. The bloc saves it and emits a
 * state, from which the listener refreshes both time rows and the sound switch. The language row
 * leads to another page and has no part in this state.
 */
#include "features/settings/general_settings_screen.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/presentation/widgets/settings/settings_hint_section.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "core/presentation/widgets/settings/toggle_switcher.h"
#include "features/settings/general_settings_bloc.h"
#include "features/settings/settings_column.h"
#include "features/settings/time_picker_popup.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// The result always holds a string: a missing time becomes an empty text, not an empty optional.
std::optional<QString> timeText(const std::optional<QDateTime> &time, const DeviceSettings &settings)
{
    return time ? std::optional(DateTimeFormatter(settings).formatTime(*time)) : std::optional(QString());
}

} // namespace

GeneralSettingsScreen::GeneralSettingsScreen(SettingsDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

GeneralSettingsScreen::~GeneralSettingsScreen()
{
    // Null when the content was never built.
    if (m_bloc)
        m_bloc->close();
}

QWidget *GeneralSettingsScreen::buildContent()
{
    m_bloc = new GeneralSettingsBloc(m_services.appSettings, this);
    auto *column = new SettingsColumn(438, translate(QStringLiteral("general_settings_title")));
    QVBoxLayout *rows = column->rows();
    rows->setSpacing(16);
    // Shared by both time rows; true stands for the start time. It reads m_start and m_end when
    // tapped, so it can be defined before they are created, and the rows keep copies because this
    // local object ends with buildContent.
    const auto pick = [this](bool start) {
        const std::optional<QDateTime> current =
            start ? m_bloc->state().defaultStartTime : m_bloc->state().defaultEndTime;
        // The picker opens on a loaded value only.
        if (!current)
            return;
        // The picker may answer after the page and its bloc are gone. The guarded pointer is null
        // by then and the answer is dropped.
        QPointer<GeneralSettingsBloc> bloc(m_bloc);
        TimePickerPopup::open(start ? m_start : m_end, *current, [bloc, start](QDateTime value) {
            if (!bloc)
                return;
            if (start)
                bloc->add(GSDefaultStartTimeChangedEvent { value });
            else
                bloc->add(GSDefaultEndTimeChangedEvent { value });
        });
    };
    // Starts with an empty text, which the listener replaces once the stored time arrives.
    m_start = new SettingsItemField(translate(QStringLiteral("task_start_time")), [pick] { pick(true); },
                                    { .value = QString() });
    m_end = new SettingsItemField(translate(QStringLiteral("task_due_time")), [pick] { pick(false); },
                                  { .value = QString() });
    m_sounds = new ToggleSwitcher(translate(QStringLiteral("action_sounds")), m_bloc->state().actionSounds,
                                  [this](bool value) { m_bloc->add(GSToggleActionSoundsEvent { value }); });
    auto *language = new SettingsItemField(translate(QStringLiteral("app_language")), [this] {
        if (m_services.push)
            m_services.push(QStringLiteral("/app_language"));
    });
    // The list type is spelled out because the rows have different widget classes, from which no
    // common type would be deduced.
    for (QWidget *row : std::initializer_list<QWidget *> { m_start, m_end, m_sounds, language })
        rows->addWidget(row);
    rows->addSpacing(24);
    rows->addWidget(
        new SettingsHintSection(translate(QStringLiteral("default_start_and_end_times")),
                                translate(QStringLiteral("default_start_and_end_times_description"))));
    rows->addSpacing(24);
    rows->addWidget(new SettingsHintSection(translate(QStringLiteral("action_sounds")),
                                            translate(QStringLiteral("action_sounds_description"))));
    rows->addSpacing(12);

    // The times are formatted when a state arrives, with the device settings as they are at that
    // moment.
    m_bloc->listen(this, [this](const GeneralSettingsState &state) {
        m_start->setValue(timeText(state.defaultStartTime, *m_services.deviceSettings));
        m_end->setValue(timeText(state.defaultEndTime, *m_services.deviceSettings));
        m_sounds->setValue(state.actionSounds);
    });
    // Asked once the listener is there: an answer that needs no waiting is not missed.
    m_bloc->add(GSRequestDataEvent {});
    return column;
}
