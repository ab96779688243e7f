#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QtGlobal>

#include <optional>

// Root of every stored object kind. Objects are values: whoever holds one owns it, and copies
// made by `copyWith`/`copyTo` are independent of their source.
class QVBaseObject
{
public:
    virtual ~QVBaseObject() = default;

    // The kind of the object, a constant per class.
    virtual QVObjectType objectType() const = 0;

    // Row id in the local database; none until stored. Never leaves the device.
    std::optional<qint64> internalId;

protected:
    QVBaseObject() = default;
    QVBaseObject(const QVBaseObject &) = default;
    QVBaseObject(QVBaseObject &&) = default;
    QVBaseObject &operator=(const QVBaseObject &) = default;
    QVBaseObject &operator=(QVBaseObject &&) = default;
};
