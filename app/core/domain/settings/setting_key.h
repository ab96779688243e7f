#pragma once

#include "core/common/clock.h"
#include "core/domain/settings/settings_exceptions.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

// A value as the preferences store keeps it under a key: a boolean, an integer or a text.
using StoredSetting = std::variant<bool, qint64, QString>;

enum class StoredSettingKind { boolean, integer, text };

// What a store sees of a key: its text, the kind of value it holds and, for a retired switch, the
// answer every read gives whatever is stored.
struct SettingSlot
{
    const char *name;
    StoredSettingKind kind;
    std::optional<bool> pinned;
};

// How each type of setting turns into a stored value and back. `Value` is what a read answers (the
// default when the key is absent), `Input` what a write takes. Decoding gets a value of the codec's
// own kind: the store rejects another kind with `SettingTypeException`.
namespace SettingCodec {

// A switch. `writes` is what every write stores (a dismissed hint stays dismissed); `pinned` is
// what every read answers, whatever is stored (a retired hint).
struct Flag
{
    using Value = bool;
    using Input = bool;
    static constexpr StoredSettingKind kind = StoredSettingKind::boolean;

    bool fallback;
    std::optional<bool> writes = {};
    std::optional<bool> pinned = {};

    Value decode(const std::optional<StoredSetting> &stored, const char *) const
    {
        return stored ? std::get<bool>(*stored) : fallback;
    }
    StoredSetting encode(Input value, const char *) const { return writes.value_or(value); }
};

// A moment in milliseconds since the epoch, within 100,000,000 days either side of it; none until
// one is stored.
struct Moment
{
    using Value = std::optional<QDateTime>;
    using Input = QDateTime;
    static constexpr StoredSettingKind kind = StoredSettingKind::integer;
    static constexpr qint64 maxMs = 8'640'000'000'000'000LL;

    Value decode(const std::optional<StoredSetting> &stored, const char *name) const
    {
        if (!stored)
            return std::nullopt;
        const qint64 ms = std::get<qint64>(*stored);
        if (ms > maxMs || ms < -maxMs)
            throw SettingRangeException(
                QStringLiteral("The preference \"%1\" lies outside the range of date-times")
                    .arg(QLatin1String(name)));
        return QDateTime::fromMSecsSinceEpoch(ms);
    }
    StoredSetting encode(const Input &value, const char *name) const
    {
        if (!value.isValid())
            throw SettingRangeException(
                QStringLiteral("An invalid date-time is given for \"%1\"").arg(QLatin1String(name)));
        return value.toMSecsSinceEpoch();
    }
};

// A time of day for new dates, kept as a whole moment; until one is stored, today at `hour`:00
// (following the day of the read).
struct DayTime
{
    using Value = QDateTime;
    using Input = QDateTime;
    static constexpr StoredSettingKind kind = StoredSettingKind::integer;

    int hour;

    Value decode(const std::optional<StoredSetting> &stored, const char *name) const
    {
        if (std::optional<QDateTime> moment = Moment {}.decode(stored, name))
            return *moment;
        return QDateTime(Clock::today(), QTime(hour, 0));
    }
    StoredSetting encode(const Input &value, const char *name) const { return Moment {}.encode(value, name); }
};

// A whole number within the range of `int`.
struct Number
{
    using Value = int;
    using Input = int;
    static constexpr StoredSettingKind kind = StoredSettingKind::integer;

    int fallback;

    Value decode(const std::optional<StoredSetting> &stored, const char *name) const
    {
        const qint64 number = stored ? std::get<qint64>(*stored) : fallback;
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw SettingRangeException(
                QStringLiteral("The preference \"%1\" lies outside the range of indexes")
                    .arg(QLatin1String(name)));
        return int(number);
    }
    StoredSetting encode(Input value, const char *) const { return qint64(value); }
};

// A text, `fallback` until one is stored.
struct Text
{
    using Value = QString;
    using Input = QString;
    static constexpr StoredSettingKind kind = StoredSettingKind::text;

    const char *fallback;

    Value decode(const std::optional<StoredSetting> &stored, const char *) const
    {
        return stored ? std::get<QString>(*stored) : QString::fromLatin1(fallback);
    }
    StoredSetting encode(Input value, const char *) const { return std::move(value); }
};

// A text that may be absent; with `emptyIsNone` an empty text reads as none too.
struct OptionalText
{
    using Value = std::optional<QString>;
    using Input = QString;
    static constexpr StoredSettingKind kind = StoredSettingKind::text;

    bool emptyIsNone;

    Value decode(const std::optional<StoredSetting> &stored, const char *) const
    {
        if (!stored || (emptyIsNone && std::get<QString>(*stored).isEmpty()))
            return std::nullopt;
        return std::get<QString>(*stored);
    }
    StoredSetting encode(Input value, const char *) const { return std::move(value); }
};

// An enumeration kept by the code text of each value; none when absent or when the stored text is
// no code.
template<typename Enum, std::size_t count> struct Code
{
    using Value = std::optional<Enum>;
    using Input = Enum;
    static constexpr StoredSettingKind kind = StoredSettingKind::text;

    std::array<std::pair<Enum, const char *>, count> codes;

    Value decode(const std::optional<StoredSetting> &stored, const char *) const
    {
        if (stored) {
            for (const auto &[value, code] : codes) {
                if (std::get<QString>(*stored) == QLatin1String(code))
                    return value;
            }
        }
        return std::nullopt;
    }
    StoredSetting encode(Input value, const char *name) const
    {
        for (const auto &[known, code] : codes) {
            if (known == value)
                return QString::fromLatin1(code);
        }
        throw SettingRangeException(
            QStringLiteral("A value without a code is given for \"%1\"").arg(QLatin1String(name)));
    }
};

} // namespace SettingCodec

// One setting: the text of its key in the store and how its value is kept. `writable` is false for
// a key that only an earlier version wrote.
template<typename Codec, bool writable = true> struct SettingKey
{
    const char *name;
    Codec codec;

    SettingSlot slot() const
    {
        if constexpr (requires { codec.pinned; })
            return { name, Codec::kind, codec.pinned };
        else
            return { name, Codec::kind, std::nullopt };
    }
};
