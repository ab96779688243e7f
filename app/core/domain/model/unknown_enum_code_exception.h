#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QString>

// A stored or received enumeration code that is not one of the enumeration's values. Reads fail
// with it; an unknown code is never mapped to a default value.
class UnknownEnumCodeException : public QVException
{
public:
    UnknownEnumCodeException(QString enumName, qint64 code)
        : QVException(QStringLiteral("Unknown code %1 for enumeration %2").arg(code).arg(enumName))
        , m_enumName(std::move(enumName))
        , m_code(code)
    { }

    const QString &enumName() const noexcept { return m_enumName; }
    qint64 code() const noexcept { return m_code; }

private:
    QString m_enumName;
    qint64 m_code;
};
