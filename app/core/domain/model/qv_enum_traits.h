#pragma once

#include "core/domain/model/unknown_enum_code_exception.h"

#include <QtCore/QAnyStringView>
#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Names of the values of an enumeration, in declaration order, and the enumeration's own name.
// Every enumeration of the domain specialises this; the code of a value is its position.
template<typename E> struct QVEnumTraits;

template<typename E> constexpr std::size_t enumCount()
{
    return QVEnumTraits<E>::names.size();
}

// The stored code of a value: its position in the declaration.
template<typename E> constexpr int enumCode(E value)
{
    return static_cast<int>(value);
}

// The value stored under `code`; throws UnknownEnumCodeException for a code outside the list.
template<typename E> E enumFromCode(qint64 code)
{
    if (code < 0 || code >= static_cast<qint64>(enumCount<E>()))
        throw UnknownEnumCodeException(QString::fromLatin1(QVEnumTraits<E>::typeName), code);
    return static_cast<E>(code);
}

// The declared name of a value ("task").
template<typename E> QString enumName(E value)
{
    return QString::fromLatin1(QVEnumTraits<E>::names[static_cast<std::size_t>(value)]);
}

// The text form used by messages: the enumeration's name, a full stop and the value's name
// ("QVObjectType.task").
template<typename E> QString enumText(E value)
{
    return QString::fromLatin1(QVEnumTraits<E>::typeName) + QLatin1Char('.') + enumName(value);
}

// The value with the declared name `name` (exact, case-sensitive), or none.
template<typename E> std::optional<E> enumFromName(QAnyStringView name)
{
    const auto &names = QVEnumTraits<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (QAnyStringView::equal(name,
                                  QLatin1String(names[i].data(), static_cast<qsizetype>(names[i].size()))))
            return static_cast<E>(i);
    }
    return std::nullopt;
}
