#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_dates_formatter.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <memory>

class DeviceSettings;

// What the rows of one build share: the clock read once, the device's date patterns, the display
// settings and the extras read for the whole list.
struct TaskRowsContext
{
    // Makes the recurrence strip of a recurring row from the events of its series.
    using StripBuilder = std::shared_ptr<const RepetitionInfo> (*)(const QVTask &task,
                                                                   const QList<QVEvent> &events);

    ListClock clock;
    std::shared_ptr<const DeviceSettings> deviceSettings;
    StripBuilder strip = nullptr; // without one, rows get no strip
    bool showTaskStartTime = true;
    bool showTaskEndTime = true;
    bool includeContextsInfo = false;
    bool showCompletionForRecurring = false;
    QHash<QString, QStringList> contextBreadcrumbs; // context uuid -> its title path
    // Task uuid -> its events (at least those of the days its strip shows).
    std::shared_ptr<const QHash<QString, QList<QVEvent>>> eventsByTask;
};

// The fields of a task row that only a shown row needs: its dates texts, context chips and
// recurrence strip.
class TaskRowCompletion
{
public:
    // Fills `row` (whose other fields are set) for `task`.
    static void complete(TaskItemInfo &row, const QVTask &task, const TaskRowsContext &context,
                         const std::optional<QList<QVEvent>> &events = std::nullopt);

    // The dates of a row: none without dates.
    static std::optional<DatesInfo> datesInfo(const std::optional<QDateTime> &start,
                                              const std::optional<QDateTime> &end, bool includeEndTime,
                                              bool includeStartTime, bool inactive, const ListClock &clock,
                                              const ListDatesFormatter &dates);

    // The context chips in the order of `uuids`: colour and priority contexts by their own title, the
    // others by their whole path; a context without a path gives no chip.
    static QList<LinkedObjectInfo> contextChips(const QStringList &uuids,
                                                const QHash<QString, QStringList> &breadcrumbs);

    static const QString &breadcrumbSeparator();
};
