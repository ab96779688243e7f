#pragma once

#include "features/lists/common/list_item_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <functional>
#include <optional>

class QVProject;
class QVTask;

// The rows of the daily plan's objects, built from the objects alone (titles, dates, states).
class DayRowMapper
{
public:
    using SkipGetter = std::function<bool(const QVTask &)>;

    static QList<ListItemRef> taskRows(const QList<QVTask> &tasks, const SkipGetter &isSkipped = {});
    static QList<ListItemRef> projectRows(const QList<QVProject> &projects);
};
