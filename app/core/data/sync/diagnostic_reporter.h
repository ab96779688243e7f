#pragma once

#include "core/data/api/api_app_info.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

enum class DiagnosticType;
class SyncConfig;

// Sends diagnostic reports about failures the client cannot resolve: a server error, a protocol
// error that comes back unchanged after its repair, server-side work that does not finish. The
// report is sent first; the caller raises the failure that caused it afterwards. A failing report
// (LoginAndTokenRequiredError included) reaches the caller in place of that failure.
class DiagnosticReporter
{
public:
    DiagnosticReporter(std::shared_ptr<SyncConfig> syncConfig, ApiAppInfo appInfo);

    // `requestBody` is the failed request's body as JSON text (none when it had no body);
    // `responseBody` is taken only when it is a JSON object.
    QCoro::Task<> send(DiagnosticType type, QString requestUrl, std::optional<QByteArray> requestBody,
                       std::optional<QJsonValue> responseBody = std::nullopt);

    // A server error of an account request: always serverChoked, without a response body. The
    // password members of the request body never reach the report.
    QCoro::Task<> sendServerChoked(QString requestUrl, std::optional<QByteArray> requestBody);

private:
    std::shared_ptr<SyncConfig> m_syncConfig;
    ApiAppInfo m_appInfo;
};
