/*
 * Converts the exchanges of a conversation to one text value and back. Writing wraps JSON in
 * Base64; reading undoes the layers in reverse and checks each one before it touches the next. The
 * exception type therefore tells undecodable data from well-formed JSON of the wrong shape.
 */
#include "core/data/mapper/ai_dialog_mapper.h"

#include "core/data/mapper/row_errors.h"
#include "core/domain/model/ai_dialog_data.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>

QString AiDialogMapper::encodeResponses(const QList<AiResponseData> &responses)
{
    QJsonArray array;
    for (const AiResponseData &response : responses)
        array.append(
            QJsonObject { { QStringLiteral("requestString"), response.requestString },
                          { QStringLiteral("responseString"), response.responseString },
                          { QStringLiteral("citations"), QJsonArray::fromStringList(response.citations) } });
    // Base64 is plain ASCII, so fromLatin1 loses nothing whatever the texts contain. An empty list
    // becomes "W10=", the Base64 of "[]", which decodeResponses refuses.
    return QString::fromLatin1(QJsonDocument(array).toJson(QJsonDocument::Compact).toBase64());
}

QList<AiResponseData> AiDialogMapper::decodeResponses(const QString &dialogData)
{
    // Without the abort flag Qt skips characters outside the Base64 alphabet, and damaged text
    // would go on as wrong bytes.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(dialogData.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        throw RowFormatException(QStringLiteral("The conversation is not Base64"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString json = decoder(*bytes);
    // The error state is known only once the decoder has run; unchecked, malformed bytes would end
    // up as replacement characters in the texts.
    if (decoder.hasError())
        throw RowFormatException(QStringLiteral("The conversation is not UTF-8"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    // An empty text passes the Base64 and UTF-8 steps and fails here, since empty input is not a
    // JSON document.
    if (parseError.error != QJsonParseError::NoError)
        throw RowFormatException(QStringLiteral("The conversation is not JSON"));
    if (!document.isArray())
        throw RowTypeException(QStringLiteral("The conversation is not a list"));
    const auto wrongShape = [] { return RowTypeException(QStringLiteral("An exchange of the wrong shape")); };
    QList<AiResponseData> responses;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            throw wrongShape();
        const QJsonObject exchange = element.toObject();
        const QJsonValue request = exchange.value(QStringLiteral("requestString"));
        const QJsonValue response = exchange.value(QStringLiteral("responseString"));
        const QJsonValue citations = exchange.value(QStringLiteral("citations"));
        // A missing key yields an undefined value, which is neither string nor array, so all three
        // keys are required. An empty citations array is accepted, and further keys are ignored.
        if (!request.isString() || !response.isString() || !citations.isArray())
            throw wrongShape();
        QStringList texts;
        for (const QJsonValue &citation : citations.toArray()) {
            if (!citation.isString())
                throw wrongShape();
            texts.append(citation.toString());
        }
        responses.append({ request.toString(), response.toString(), texts });
    }
    // FieldTable<AiDialogData>::afterRowRead calls first() on this list, so an empty one must not
    // get past this point.
    if (responses.isEmpty())
        throw RowTypeException(QStringLiteral("A conversation without any exchange"));
    return responses;
}
