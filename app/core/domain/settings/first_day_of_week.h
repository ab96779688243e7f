#pragma once

#include <QtCore/QString>

// The first day of the week as the user chose it, the typed form of the stored texts "mon" and
// "sun". Converts to and from its plain enumeration, so it can be compared and switched on.
class FirstDayOfWeek
{
public:
    enum Value { monday, sunday };

    constexpr FirstDayOfWeek(Value value = monday)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // "mon" or "sun".
    QString storedText() const;

    // The value whose stored text equals `text` exactly (letter case included); monday for any
    // other text, the empty one too.
    static FirstDayOfWeek fromString(const QString &text);

private:
    Value m_value;
};
