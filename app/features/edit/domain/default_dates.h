#pragma once

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppSettings;

// The picker's starting value for an empty date field: the given day (or, without one, now cut to
// whole seconds) at the hour and the minute of the user's default start or end time ("DefaultStartTime",
// "DefaultEndTime"); the seconds and smaller units of that value stay. A clock time that does not
// exist on that day moves forward by the gap.
QCoro::Task<QDateTime> getDefaultStartDate(std::shared_ptr<AppSettings> settings,
                                           std::optional<QDateTime> date);
QCoro::Task<QDateTime> getDefaultEndDate(std::shared_ptr<AppSettings> settings,
                                         std::optional<QDateTime> date);
