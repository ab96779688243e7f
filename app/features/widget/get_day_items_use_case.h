#pragma once

#include "features/lists/common/objects_result.h"
#include "features/widget/widget_data_mapper.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppSettings;
class QVProject;
class QVTask;

// The rows of the tasks (and, when the daily plan shows them, the projects) of today or tomorrow,
// without completed ones: first those due that day or earlier, then the also-available ones.
class GetDayItemsUseCase
{
public:
    enum class Day { today, tomorrow };

    // The daily plan's reads of one day (without completed objects).
    struct DayReader
    {
        std::function<QCoro::Task<ObjectsResult<QVTask>>(QDateTime day, bool alsoAvailable)> tasks;
        std::function<QCoro::Task<ObjectsResult<QVProject>>(QDateTime day, bool alsoAvailable)> projects;
    };

    // The day is fixed now: today, or now plus one day.
    GetDayItemsUseCase(Day day, DayReader reader, std::shared_ptr<AppSettings> settings,
                       WidgetDataMapper mapper);

    QCoro::Task<QList<WidgetListItemData>> call() const;

    QDateTime day() const { return m_day; }

private:
    QDateTime m_day;
    DayReader m_reader;
    std::shared_ptr<AppSettings> m_settings;
    WidgetDataMapper m_mapper;
};
