/*
 * Builds a diagnostic report from a failed request, adds the stored login and token, and sends it.
 * Bodies are attached only as JSON objects, and sendServerChoked() is a shorthand for send() with
 * a fixed type.
 */
#include "core/data/sync/diagnostic_reporter.h"

#include "core/data/api/diagnostic_request.h"
#include "core/domain/sync/sync_config.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

DiagnosticReporter::DiagnosticReporter(std::shared_ptr<SyncConfig> syncConfig, ApiAppInfo appInfo)
    : m_syncConfig(std::move(syncConfig))
    , m_appInfo(std::move(appInfo))
{ }

QCoro::Task<> DiagnosticReporter::send(DiagnosticType type, QString requestUrl,
                                       std::optional<QByteArray> requestBody,
                                       std::optional<QJsonValue> responseBody)
{
    // Either value can be empty; both are handed to the report as they are.
    const std::optional<QString> login = co_await m_syncConfig->userLogin();
    const std::optional<QString> token = co_await m_syncConfig->authToken();

    DiagnosticData data;
    data.requestUrl = std::move(requestUrl);
    if (requestBody) {
        // Text that does not parse gives a null document, which is not an object, so the report
        // goes out without a request body.
        const QJsonDocument document = QJsonDocument::fromJson(*requestBody);
        if (document.isObject())
            data.requestBody = document.object();
    }
    if (responseBody && responseBody->isObject())
        data.responseBody = responseBody->toObject();

    DiagnosticRequest report(type, std::move(data), token, login);
    co_await report.exec(m_appInfo);
}

QCoro::Task<> DiagnosticReporter::sendServerChoked(QString requestUrl, std::optional<QByteArray> requestBody)
{
    // The report itself leaves every password member out of the copied body.
    co_await send(DiagnosticType::serverChoked, std::move(requestUrl), std::move(requestBody));
}
