#pragma once

#include "features/lists/common/list_item_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <functional>
#include <optional>

class QVProject;
class QVSorting;
class QVTask;

// The rows and the order of the daily plan's objects: the user's stored order of the day first,
// then by due date (undated last), then by title.
class DayRowMapper
{
public:
    using SkipGetter = std::function<bool(const QVTask &)>;

    static void sort(QList<QVTask> &tasks, const std::optional<QVSorting> &sorting);
    static void sort(QList<QVProject> &projects, const std::optional<QVSorting> &sorting);

    static QList<ListItemRef> taskRows(const QList<QVTask> &tasks, const SkipGetter &isSkipped = {});
    static QList<ListItemRef> projectRows(const QList<QVProject> &projects);
};
