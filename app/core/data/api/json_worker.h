#pragma once

#include "core/data/api/ordered_json.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <qcoro/qcorotask.h>

// JSON work that can be large (a full download holds the user's whole data) runs on a background
// thread and is awaited.
namespace json_worker {

// Decodes a reply body: empty → the empty text; UTF-8 JSON (any value) → that value; anything
// else → {"non_fields_error": the body text}. Fails with UnexpectedReplyException (carrying
// `statusCode`) when the body is not valid UTF-8, and for a success status (200, 201) when a
// non-empty body is not a JSON object.
QCoro::Task<QJsonValue> decodeReply(QByteArray body, int statusCode);

// The same decoding, on the calling thread; `notJson` (when given) tells a body that is not JSON.
QJsonValue decodeReplyNow(const QByteArray &body, bool *invalidUtf8, bool *notJson = nullptr);

// Encodes an ordered object as compact UTF-8 JSON text.
QCoro::Task<QByteArray> encode(OrderedJsonObject object);

} // namespace json_worker
