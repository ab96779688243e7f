#pragma once

#include "core/common/qv_exception.h"

#include <optional>
#include <utility>

// A value that is set once and read many times; setting it again is an error.
template<typename T> class SetOnce
{
public:
    explicit SetOnce(const char *name)
        : m_name(name)
    { }

    void set(T value)
    {
        if (m_value)
            throw QVException(QStringLiteral("%1 is already set").arg(QLatin1String(m_name)));
        m_value = std::move(value);
    }
    bool isSet() const { return m_value.has_value(); }
    // The value; a default value before it was set.
    T value() const { return m_value.value_or(T {}); }
    void reset() { m_value.reset(); }

private:
    const char *m_name;
    std::optional<T> m_value;
};
