#include "core/data/api/json_worker.h"

#include "core/data/api/api_exceptions.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>
#include <qcoro/qcorofuture.h>

namespace json_worker {

namespace {

struct Decoded
{
    QJsonValue value;
    bool invalidUtf8 = false;
    bool notJson = false;
};

} // namespace

QJsonValue decodeReplyNow(const QByteArray &body, bool *invalidUtf8, bool *notJson)
{
    *invalidUtf8 = false;
    if (notJson)
        *notJson = false;
    if (body.isEmpty())
        return QJsonValue(QString());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (decoder.hasError()) {
        *invalidUtf8 = true;
        return {};
    }
    // Any JSON value may come back (object, list, text, number): parse it as the one element of a
    // list.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error == QJsonParseError::NoError && document.isArray() && document.array().size() == 1)
        return document.array().first();
    if (notJson)
        *notJson = true;
    return QJsonObject { { QStringLiteral("non_fields_error"), text } };
}

QCoro::Task<QJsonValue> decodeReply(QByteArray body, int statusCode)
{
    const Decoded decoded = co_await QtConcurrent::run([body = std::move(body)] {
        Decoded result;
        result.value = decodeReplyNow(body, &result.invalidUtf8, &result.notJson);
        return result;
    });
    if (decoded.invalidUtf8)
        throw UnexpectedReplyException(statusCode, QStringLiteral("The reply is not valid UTF-8"));
    // Every answer of the service is a JSON object. Anything else under a success status (a
    // maintenance page, a proxy's page, a cut-off body) did not come from the service: taken as an
    // empty answer it would mark unsent edits as sent and skip changes still to download.
    const bool success = statusCode == 200 || statusCode == 201;
    const bool emptyBody = decoded.value.isString() && decoded.value.toString().isEmpty();
    if (success && (decoded.notJson || (!decoded.value.isObject() && !emptyBody)))
        throw UnexpectedReplyException(statusCode, QStringLiteral("The reply is not a JSON object"));
    co_return decoded.value;
}

QCoro::Task<QByteArray> encode(OrderedJsonObject object)
{
    co_return co_await QtConcurrent::run([object = std::move(object)] { return object.toJson(); });
}

} // namespace json_worker
