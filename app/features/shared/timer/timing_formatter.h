#pragma once

#include <QtCore/QString>

// A number of seconds as hours, minutes and seconds, each of at least two digits, joined by
// colons: 0 -> "00:00:00", 3725 -> "01:02:05", 360000 -> "100:00:00". Negative values read as 0.
class TimingFormatter
{
public:
    QString format(qint64 seconds) const;
};
