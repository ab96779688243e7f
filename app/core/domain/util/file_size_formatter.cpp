/*
 * Picks the largest unit that fits the byte count and prints the quotient with an English or
 * Russian unit name.
 */
#include "core/domain/util/file_size_formatter.h"

#include "core/domain/util/localization_helper.h"

QString FileSizeFormatter::formatFileSize(qint64 bytes)
{
    struct Unit
    {
        qint64 size;
        const char16_t *english;
        const char16_t *russian;
    };
    // Must stay sorted from largest to smallest, because the loop takes the first unit that fits.
    static constexpr Unit units[] = {
        { 1073741824, u"GB", u"Гб" },
        { 1048576, u"MB", u"Мб" },
        { 1024, u"KB", u"Кб" },
    };
    const bool russian = LocalizationHelper::isRuLocale();
    for (const Unit &unit : units) {
        if (bytes >= unit.size) {
            // Only exact multiples print without decimals: 1048577 gives "1.00 MB", and 1048575
            // rounds to "1024.00 KB".
            const QString number = bytes % unit.size == 0
                ? QString::number(bytes / unit.size)
                : QString::number(static_cast<double>(bytes) / static_cast<double>(unit.size), 'f', 2);
            return number + QLatin1Char(' ') + QString::fromUtf16(russian ? unit.russian : unit.english);
        }
    }
    return QString::number(bytes) + QLatin1Char(' ') +
        (russian ? QString::fromUtf16(u"байт") : QStringLiteral("bytes"));
}
