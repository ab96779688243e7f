#pragma once

#include <QtCore/QVariant>

// The storage class a value gets when the SQL worker binds it. The binder and the sync's
// "would this write change the row" check both go through it, so the two cannot disagree.
enum class BoundStorage { Null, Integer, Real, Blob, Text };

inline BoundStorage boundStorage(const QVariant &value)
{
    if (value.isNull())
        return BoundStorage::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return BoundStorage::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundStorage::Real;
    case QMetaType::QByteArray:
        return BoundStorage::Blob;
    default:
        return BoundStorage::Text;
    }
}

// The integer an Integer-class value is bound as (unsigned 64-bit values wrap, as SQLite has no
// unsigned type).
inline qint64 boundInteger(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::ULong || type == QMetaType::ULongLong ? qint64(value.toULongLong())
                                                                    : value.toLongLong();
}
