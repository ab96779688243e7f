/*
 * Raises the first code point alone, by Unicode's one-to-one mapping: "élan" becomes "Élan".
 */
#include "features/ai/first_letter_formatter.h"

QString FirstLetterFormatter::format(const QString &text)
{
    if (text.isEmpty())
        return text;
    const bool pair = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    const char32_t first = pair ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : text.at(0).unicode();
    const char32_t upper = QChar::toUpper(first);
    // Unchanged text is returned as is; so is a letter whose capital would need a different number
    // of UTF-16 units.
    if (upper == first || QChar::requiresSurrogates(upper) != pair)
        return text;
    QString result = text;
    if (pair) {
        result[0] = QChar(QChar::highSurrogate(upper));
        result[1] = QChar(QChar::lowSurrogate(upper));
    } else {
        result[0] = QChar(upper);
    }
    return result;
}
