#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

struct AiResponseData;

// The exchanges are stored as Base64 of the UTF-8 of the compact JSON array of objects with
// "requestString", "responseString" and "citations". Reading ignores the stored title: a
// conversation's title is its first request.
struct AiDialogMapper
{
    static QString encodeResponses(const QList<AiResponseData> &responses);
    // Fails with RowFormatException for undecodable data and RowTypeException for JSON of the wrong
    // shape or without any exchange.
    static QList<AiResponseData> decodeResponses(const QString &dialogData);
};
