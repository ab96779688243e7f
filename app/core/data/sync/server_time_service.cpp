#include "core/data/sync/server_time_service.h"

#include "core/common/clock.h"
#include "core/data/api/data_requests.h"
#include "core/data/api/wire_reader.h"
#include "core/data/sync/null_auth_token_error.h"
#include "core/data/sync/timestamp_adjuster.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/util/date_time_string_formatter.h"

#include <QtCore/QJsonObject>

ServerTimeService::ServerTimeService(std::shared_ptr<SyncConfig> syncConfig,
                                     std::shared_ptr<TimestampAdjuster> adjuster, ApiAppInfo appInfo)
    : m_syncConfig(std::move(syncConfig))
    , m_adjuster(std::move(adjuster))
    , m_appInfo(std::move(appInfo))
{ }

QCoro::Task<> ServerTimeService::requestServerTime(bool needsUpdateLocalTimestamps)
{
    const QDateTime localTime = QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch());
    const std::optional<QString> token = co_await m_syncConfig->authToken();
    if (!token)
        throw NullAuthTokenError();

    GetTimeRequest request;
    request.token = token;
    request.resultHandler = [this, localTime, needsUpdateLocalTimestamps](QJsonValue reply) {
        return serverTime(localTime, std::move(reply), needsUpdateLocalTimestamps);
    };
    co_await request.exec(m_appInfo);
}

QCoro::Task<> ServerTimeService::serverTime(QDateTime localTime, QJsonValue reply,
                                            bool needsUpdateLocalTimestamps)
{
    const QJsonValue text = reply.toObject().value(QLatin1String("server_time"));
    const std::optional<QDateTime> serverTime = DateTimeStringFormatter::fromIso8601(text.toString());
    if (!text.isString() || !serverTime)
        throw WireFormatException(QStringLiteral("\"server_time\" is not a date"));
    const qint64 difference = serverTime->toSecsSinceEpoch() - localTime.toSecsSinceEpoch();
    if (needsUpdateLocalTimestamps) {
        // The unsent dates carry the difference stored so far (none before the first run): they
        // move by what changed, so a first run that failed after this point and is tried again
        // does not move them twice. They move before the new difference is stored, so a failed
        // move is made again in full on the next try.
        const qint64 stored = (co_await m_syncConfig->serverTimeDiff()).value_or(0);
        if (difference != stored)
            co_await m_adjuster->adjustUnsyncedTimestamps(difference - stored);
    }
    co_await m_syncConfig->setServerTimeDiff(difference);
}
