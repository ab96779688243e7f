#pragma once

#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_sync_object.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <optional>

// The conversions between domain values and their stored codes, shared by the row mappers.
namespace row_codes {

// A stored enumeration code; a code outside the list fails with UnknownEnumCodeException.
template<typename E> E decode(qint64 code)
{
    return enumFromCode<E>(code);
}
template<typename E> qint64 encode(E value)
{
    return enumCode(value);
}
template<typename E> std::optional<E> decode(const std::optional<qint64> &code)
{
    if (!code)
        return std::nullopt;
    return enumFromCode<E>(*code);
}
template<typename E> std::optional<qint64> encode(const std::optional<E> &value)
{
    if (!value)
        return std::nullopt;
    return enumCode(*value);
}

inline bool flag(qint64 stored)
{
    return stored > 0;
}
inline qint64 flag(bool value)
{
    return value ? 1 : 0;
}

// Instants.
QDateTime instant(qint64 seconds);
std::optional<QDateTime> instant(const std::optional<qint64> &seconds);
qint64 instantSeconds(const QDateTime &value);
std::optional<qint64> instantSeconds(const std::optional<QDateTime> &value);

// Wall-clock values.
QDateTime wallClock(qint64 seconds);
std::optional<QDateTime> wallClock(const std::optional<qint64> &seconds);
std::optional<qint64> wallClockSeconds(const std::optional<QDateTime> &value);

// Changed-field names: joined with "," in the set's order, NULL for an empty set.
std::optional<QString> joinSyncFields(const SyncFields &fields);
SyncFields splitSyncFields(const std::optional<QString> &text);

// Context uuids: joined with ",", absent for an empty list; absent (or empty) reads as none.
std::optional<QString> joinContexts(const QStringList &uuids);
QStringList splitContexts(const std::optional<QString> &text);

// A task's stored rule. A large read holds many series with the same few rules; each rule's text
// is parsed once per thread while it stays among the last few hundred seen.
std::optional<Repetition> repetition(const std::optional<QString> &text);

} // namespace row_codes
