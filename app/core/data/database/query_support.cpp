/*
 * Writes texts as a JSON array by hand, copying runs of plain characters whole and escaping
 * quotes, backslashes and control characters.
 */
#include "core/data/database/query_support.h"

namespace query_support {

QString jsonArrayOf(const QStringList &texts)
{
    // Two brackets, then two quotes and a comma for each text; escapes are not counted, so the
    // string may still grow.
    qsizetype length = 2;
    for (const QString &text : texts)
        length += text.size() + 3;
    QString array;
    array.reserve(length);
    array.append(QLatin1Char('['));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            array.append(QLatin1Char(','));
        array.append(QLatin1Char('"'));
        const QString &text = texts.at(i);
        qsizetype plain = 0; // the start of the characters not yet copied
        for (qsizetype at = 0; at < text.size(); ++at) {
            const char16_t c = text.at(at).unicode();
            if (c >= 0x20 && c != u'"' && c != u'\\')
                continue;
            array.append(QStringView(text).sliced(plain, at - plain));
            if (c == u'"' || c == u'\\') {
                array.append(QLatin1Char('\\'));
                array.append(QChar(c));
            } else {
                array.append(QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')));
            }
            plain = at + 1;
        }
        // Copies what follows the last escape, which is the whole text when nothing was escaped.
        array.append(QStringView(text).sliced(plain));
        array.append(QLatin1Char('"'));
    }
    array.append(QLatin1Char(']'));
    return array;
}

} // namespace query_support
