#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVEvent;
class QVProject;
class QVTask;

// What is due today: tasks (one-off and today's occurrences of recurring ones) and, when the daily
// plan shows projects, projects, each split into overdue (end before now) and not yet overdue.
struct DailyPlanCountResult
{
    int dpOverdueTaskCount = 0;
    int dpTaskCount = 0;
    int overdueProjectCount = 0;
    int projectCount = 0;
    // The overdue count as a phrase ("3 tasks") when nothing else is due, else only its digits;
    // none when nothing is overdue.
    std::optional<QString> overdueTasksTitle;
    // The phrase for the tasks not yet overdue; none when there are none.
    std::optional<QString> tasksTitle;
    std::optional<QString> overdueProjectsTitle;
    std::optional<QString> projectsTitle;

    int total() const { return dpOverdueTaskCount + dpTaskCount + overdueProjectCount + projectCount; }
};

// Counts what the daily plan holds for today. Reads the database on every call; read failures
// reach the caller.
class GetDailyPlanCountUseCase
{
public:
    // The reads it needs, handed in by whoever wires it to the database.
    struct Sources
    {
        // One-off tasks (or projects) dated on the day, neither merely available nor completed.
        std::function<QCoro::Task<QList<QVTask>>(QDateTime day)> tasksOfDay;
        std::function<QCoro::Task<QList<QVProject>>(QDateTime day)> projectsOfDay;
        // Active recurring tasks that may have an occurrence on the day.
        std::function<QCoro::Task<QList<QVTask>>(QDateTime day)> recurringTasksOfDay;
        std::function<QCoro::Task<bool>()> showProjectInDailyPlan;
        // The completion and skip events of the tasks dated from the first day to the last.
        std::function<QCoro::Task<QList<QVEvent>>(QStringList uuids, QDateTime firstDay, QDateTime lastDay)>
            eventsBetween;
    };

    explicit GetDailyPlanCountUseCase(Sources sources);

    // None when nothing at all is due today.
    QCoro::Task<std::optional<DailyPlanCountResult>> call();

    // The title of an overdue count: the phrase when it stands alone, the digits beside another
    // count; none for no overdue objects.
    static std::optional<QString> overdueTitle(int overdueCount, int otherCount,
                                               const std::function<QString(qint64)> &phrase);

private:
    Sources m_sources;
};
