#pragma once

#include <QtCore/QtGlobal>
#include <qcoro/qcorotask.h>

// Moves the timestamps of the local objects that the server has not seen yet: inside one database
// transaction, the creation and change dates of every unsynchronised folder, then context, then
// project, then task (and the completion dates of projects and tasks) by `seconds`; built-in
// objects excepted.
class TimestampAdjuster
{
public:
    virtual ~TimestampAdjuster() = default;

    virtual QCoro::Task<> adjustUnsyncedTimestamps(qint64 seconds) = 0;
};
