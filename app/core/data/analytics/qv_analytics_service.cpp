/*
 * Builds a JSON body for one usage event and posts it without reporting the outcome. `sendEvent`
 * resolves the origin and builds the body before it returns, then hands both to the coroutine
 * `post`, which owns them during the wait.
 */
#include "core/data/analytics/qv_analytics_service.h"

#include "core/common/clock.h"
#include "core/common/service_origins.h"
#include "core/data/api/http_client.h"
#include "core/data/api/ordered_json.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QLoggingCategory>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

Q_LOGGING_CATEGORY(lcAnalytics, "qv.analytics")

namespace {

// A finished task for the case with nothing to send: `sendEvent` is no coroutine itself, so it has
// to return one.
QCoro::Task<> nothing()
{
    co_return;
}

// Takes its arguments by value because the caller may drop the task at once; the request runs on
// in the coroutine's own frame.
QCoro::Task<> post(QUrl url, QByteArray body)
{
    try {
        std::unique_ptr<QNetworkAccessManager> client = getHttpClient();
        QNetworkRequest request(url);
        request.setRawHeader("content-type", "application/json; charset=utf-8");
        request.setTransferTimeout(int(httpTransferTimeout().count()));
        std::unique_ptr<QNetworkReply> reply(client->post(request, body));
        // A network error or a bad status does not throw here; the wait just ends and the reply is
        // deleted unread.
        co_await reply.get();
    } catch (...) {
        // A lost event is never reported.
    }
}

} // namespace

QByteArray QVAnalyticsService::eventBody(const QString &appVersion, AnalyticsEventCategory category,
                                         const std::optional<QJsonObject> &details, AnalyticsEventType type,
                                         const QString &installId, const QString &platform,
                                         const std::optional<QString> &login)
{
    OrderedJsonObject body;
    // A new id for each body built, so the same event built twice has two ids.
    body.insert(QStringLiteral("id"), newUuidV4());
    // Cut to whole seconds and given in UTC: 10:15:30.789 is sent as 10:15:30.
    body.insert(QStringLiteral("event_datetime"),
                DateTimeStringFormatter::toIsoString(
                    QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch(), Qt::UTC)));
    body.insert(QStringLiteral("install_id"), installId);
    body.insert(QStringLiteral("app_version"), appVersion);
    body.insert(QStringLiteral("app_platform"), platform);
    // Category and type travel as their enum numbers, so reordering the enumerators would change
    // what is sent.
    body.insert(QStringLiteral("event_category"), int(category));
    body.insert(QStringLiteral("event_type"), int(type));
    // A missing login or missing details leave the key out altogether; null is not written.
    if (login)
        body.insert(QStringLiteral("email"), *login);
    if (details)
        body.insert(QStringLiteral("event_details"), *details);
    return body.toJson();
}

QCoro::Task<> QVAnalyticsService::sendEvent(QString appVersion, AnalyticsEventCategory category,
                                            std::optional<QJsonObject> details, AnalyticsEventType type,
                                            QString installId, QString platform, std::optional<QString> login)
{
    const QString configured = ServiceOrigins::eventsOrigin();
    const std::optional<QString> origin = ServiceOrigins::usableOrigin(configured);
    if (!origin) {
        // An empty setting turns sending off quietly. The warning is for an address that was given
        // but refused, and it comes with each event.
        if (!configured.isEmpty())
            qCWarning(lcAnalytics) << "The events service address is not allowed; usage events are off";
        return nothing();
    }
    const QByteArray body = eventBody(appVersion, category, details, type, installId, platform, login);
    return post(QUrl(*origin + QStringLiteral("/api/events/")), body);
}
