/*
 * Appends the English ordinal suffix, chosen from the last two digits; the sign is kept, so -21
 * gives "-21st".
 */
#include "core/domain/util/int_ext.h"

namespace IntExt {

QString ordinal(qint64 n)
{
    const qint64 magnitude = n < 0 ? -n : n;
    const char *suffix = "th";
    // A tens digit of 1 keeps "th": 112 gives "112th", 122 gives "122nd".
    if (magnitude / 10 % 10 != 1) {
        switch (magnitude % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

} // namespace IntExt
