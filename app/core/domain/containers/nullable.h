#pragma once

#include <optional>
#include <utility>

// Tag of the wrapper that holds no value; `nullValue` converts to every `Nullable<T>`.
struct NullValue
{
    explicit constexpr NullValue(int) { }
};
inline constexpr NullValue nullValue { 0 };

// A one-field wrapper used by `copyWith` for optional fields: leaving the argument out keeps the
// field, passing a wrapper sets the field to the wrapper's value, which may be no value
// (`nullValue` clears the field).
template<typename T> class Nullable
{
public:
    constexpr Nullable(NullValue) { }
    constexpr Nullable(std::optional<T> value)
        : m_value(std::move(value))
    { }
    constexpr Nullable(T value)
        : m_value(std::move(value))
    { }

    constexpr const std::optional<T> &value() const { return m_value; }

private:
    std::optional<T> m_value;
};

// Applies an optional `Nullable` argument of `copyWith` to a field.
template<typename T> void applyNullable(std::optional<T> &field, const std::optional<Nullable<T>> &argument)
{
    if (argument)
        field = argument->value();
}
