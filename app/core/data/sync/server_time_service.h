#pragma once

#include "core/data/api/api_app_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <qcoro/qcorotask.h>

#include <memory>

class SyncConfig;
class TimestampAdjuster;

// Measures the difference between the server's clock and the device clock and stores it as
// "ServerTimeDiff" (server minus device, whole seconds); every change date the application writes is
// corrected by it. On the first run after a sign-in it also moves the timestamps of the objects that
// were created before the difference was known (by the change from the stored difference).
class ServerTimeService
{
public:
    ServerTimeService(std::shared_ptr<SyncConfig> syncConfig, std::shared_ptr<TimestampAdjuster> adjuster,
                      ApiAppInfo appInfo);

    // Takes the device time first, then asks the server. Fails with NullAuthTokenError without a
    // token, with the request's failures, and with WireFormatException for an unreadable
    // "server_time"; nothing is stored then.
    QCoro::Task<> requestServerTime(bool needsUpdateLocalTimestamps = false);

    // Applies a reply of the server-time request taken at `localTime`.
    QCoro::Task<> serverTime(QDateTime localTime, QJsonValue reply, bool needsUpdateLocalTimestamps);

private:
    std::shared_ptr<SyncConfig> m_syncConfig;
    std::shared_ptr<TimestampAdjuster> m_adjuster;
    ApiAppInfo m_appInfo;
};
