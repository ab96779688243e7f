#include "features/search/search_index_entry.h"

QString SearchIndexEntry::lower(QString text)
{
    const QChar *chars = text.constData();
    QChar *out = nullptr;
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t c = chars[i].unicode();
        // Lowering what came before changed only ASCII letters, as Qt's tables would.
        if (c >= 0x80)
            return std::move(text).toLower();
        if (c >= u'A' && c <= u'Z') {
            if (!out) {
                out = text.data(); // a copy only when shared
                chars = out;
            }
            out[i] = QChar(char16_t(c + (u'a' - u'A')));
        }
    }
    return text;
}
