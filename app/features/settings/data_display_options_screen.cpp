/*
 * Builds the page with the display switches, the first-day choice and the explanatory hints, and
 * ties it to a bloc of its own. A tap becomes an event for the bloc, the bloc saves it and emits a
 * state, and the listener writes that state back into the widgets. One static table drives both
 * directions: it supplies the event for a tap and the state field for an update. Choosing the
 * first day also notifies the application-wide bloc after a short delay.
 */
#include "features/settings/data_display_options_screen.h"

#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/settings/segmented_switcher.h"
#include "core/presentation/widgets/settings/settings_hint_section.h"
#include "core/presentation/widgets/settings/toggle_switcher.h"
#include "features/settings/data_display_options_bloc.h"
#include "features/settings/settings_column.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

namespace {

using State = DataDisplayOptionsState;

// The seven switches in their order: title, field, event.
struct ToggleRow
{
    const char *titleKey;
    // A pointer to member, so the same row can read its switch from whichever state it is applied
    // to.
    bool State::*field;
    std::function<DataDisplayOptionsEvent(bool)> event;
};

// The position in this table links a row to its widget: buildContent appends the switches in this
// order and the listener looks the field up by the same index. Built once, on first use.
const QList<ToggleRow> &toggleRows()
{
    static const QList<ToggleRow> rows {
        { "show_start_time", &State::showTaskStartTimes,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowTaskStartTimesEvent { v }); } },
        { "show_due_time", &State::showTaskEndTimes,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowTaskEndTimesEvent { v }); } },
        { "projects_in_daily_plan", &State::showProjectInDailyPlan,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowProjectInDailyPlanEvent { v }); } },
        { "completed_tasks", &State::showCompletedTasks,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowCompletedTasksEvent { v }); } },
        { "completed_projects", &State::showCompletedProjects,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowCompletedProjectsEvent { v }); } },
        { "show_parent_projects_for_tasks", &State::showProjectNames,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowProjectNamesEvent { v }); } },
        { "show_also_available_in_daily_plan", &State::showAlsoAvailableInDailyPlan,
          [](bool v) { return DataDisplayOptionsEvent(DDOToggleShowAlsoAvailableInDailyPlanEvent { v }); } },
    };
    return rows;
}

// Qt numbers the days from Monday = 1 to Sunday = 7. For "en" and 1 this gives "Mon".
QString shortDayName(const QString &languageCode, int dayOfWeek)
{
    return QLocale(languageCode).dayName(dayOfWeek, QLocale::ShortFormat);
}

} // namespace

DataDisplayOptionsScreen::DataDisplayOptionsScreen(SettingsDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

// The bloc exists only if buildContent has run. It is closed here, while the screen's members are
// still alive; as a child of the screen it is deleted later, by the QObject destructor.
DataDisplayOptionsScreen::~DataDisplayOptionsScreen()
{
    if (m_bloc)
        m_bloc->close();
}

// Meant for one run per screen: m_toggles is appended to and not cleared, and a longer list would
// index past the end of toggleRows().
QWidget *DataDisplayOptionsScreen::buildContent()
{
    m_bloc = new DataDisplayOptionsBloc(m_services.appSettings, m_services.updateIconBadge, this);
    auto *column = new SettingsColumn(438, translate(QStringLiteral("data_display_options_title")));
    QVBoxLayout *rows = column->rows();
    rows->setSpacing(8);
    for (const ToggleRow &row : toggleRows()) {
        // The initial position comes from the bloc's default state, since nothing has been loaded
        // yet. The callback copies the row's event factory and so does not depend on the loop
        // variable.
        auto *toggle =
            new ToggleSwitcher(translate(QString::fromLatin1(row.titleKey)), m_bloc->state().*row.field,
                               [this, event = row.event](bool value) { m_bloc->add(event(value)); });
        m_toggles.append(toggle);
        rows->addWidget(toggle);
    }
    const QString language = m_services.appSettings->currentAppLanguageCode();
    // The option ids "mon" and "sun" have to match what storedText() gives and fromString()
    // accepts, because the current choice is passed in and out as that text. The labels follow the
    // app language, not the system locale.
    m_firstDay = new SegmentedSwitcher(translate(QStringLiteral("first_day_of_week_option")),
                                       { { QStringLiteral("mon"), shortDayName(language, Qt::Monday) },
                                         { QStringLiteral("sun"), shortDayName(language, Qt::Sunday) } },
                                       m_bloc->state().firstDayOfWeek.storedText(),
                                       [this](QString value) { chooseFirstDay(value); });
    rows->addWidget(m_firstDay);
    rows->addSpacing(16);
    // Pairs of title key and description key. There are six hints for eight rows, because the
    // start and due time switches share one, as do completed tasks and completed projects.
    const char *hints[][2] = {
        { "show_tasks_start_and_due_times", "show_tasks_start_and_due_times_description" },
        { "projects_in_daily_plan", "show_projects_in_daily_plan_description" },
        { "show_completed_tasks_and_projects", "show_completed_tasks_and_projects_description" },
        { "show_parent_projects_for_tasks", "show_parent_projects_for_tasks_description" },
        { "show_also_available_in_daily_plan", "show_also_available_in_daily_plan_description" },
        { "first_day_of_week_option", "first_day_of_week_option_descr" },
    };
    for (const auto &hint : hints) {
        rows->addWidget(new SettingsHintSection(translate(QString::fromLatin1(hint[0])),
                                                translate(QString::fromLatin1(hint[1]))));
        rows->addSpacing(16);
    }

    // Runs for loaded values as well as for the user's own changes, so the widgets end up showing
    // what the bloc holds.
    m_bloc->listen(this, [this](const DataDisplayOptionsState &state) {
        for (int index = 0; index < m_toggles.size(); ++index)
            m_toggles[index]->setValue(state.*toggleRows()[index].field);
        m_firstDay->setCurrent(state.firstDayOfWeek.storedText());
    });
    // Asked once the listener is there: an answer that needs no waiting is not missed.
    m_bloc->add(DDORequestDataEvent {});
    return column;
}

// Sends the choice to this page's bloc first, which saves it, and tells the application-wide bloc
// later. Picking "sun" adds the change event at once and firstDayOfWeekChanged after 200 ms,
// leaving time for the write.
void DataDisplayOptionsScreen::chooseFirstDay(const QString &value)
{
    m_bloc->add(DDOChangeFirstDayOfWeekEvent { FirstDayOfWeek::fromString(value) });
    AppBloc *bloc = m_services.appBloc ? m_services.appBloc() : nullptr;
    // The application bloc is also the timer's context object, so if it is destroyed within the
    // delay, the callback does not run and the captured pointer is not used.
    if (bloc)
        QTimer::singleShot(firstDayEventDelayMs, bloc,
                           [bloc] { bloc->add(AppEvent::firstDayOfWeekChanged()); });
}
