/*
 * Finds a statement's columns by key, remembering each answer including -1, and reuses the last
 * decoded text when the same bytes come again.
 */
#include "core/data/mapper/statement_row.h"

#include "core/data/mapper/row_values.h"

int StatementColumns::remembered(qsizetype at, RowKey key)
{
    int column = -1;
    if (const auto found = m_found.constFind(key.text()); found != m_found.cend()) {
        column = *found;
    } else {
        const QLatin1String name(key.text());
        // Searching from the end lets the last of repeated names win: with the columns id, name,
        // id the key "id" gives 2.
        for (int c = int(m_names.size()) - 1; c >= 0; --c) {
            if (m_names.at(c) == name) {
                column = c;
                break;
            }
        }
        m_found.insert(key.text(), column);
    }
    if (at == m_order.size())
        m_order.append({ key.text(), column });
    return column;
}

QString StatementColumns::shared(QByteArrayView bytes)
{
    const std::string_view view(bytes.data(), size_t(bytes.size()));
    // The null check matters at the start: the remembered bytes are still empty, so an empty first
    // value would match them without ever having been decoded.
    if (view != m_lastShared || m_lastSharedText.isNull()) {
        m_lastShared.assign(view);
        m_lastSharedText = QString::fromUtf8(bytes);
    }
    return m_lastSharedText;
}
