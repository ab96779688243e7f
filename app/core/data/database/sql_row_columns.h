#pragma once

#include "core/data/mapper/row_view.h"
#include "core/data/sql/sql_types.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>

// The current row of one statement read by column name, for the row records (RowView). The
// column names are read at the first row; each name asked for is looked up once per statement
// (of a repeated name the last column counts, as in a row map). Lives for one statement, on the
// SQL thread.
class SqlRowColumns final : public RowView::Columns
{
public:
    void setRow(const SqlRow &row);
    QVariant value(const char *key) const override;
    RowCell cell(const char *key) const override;

private:
    struct Found
    {
        QByteArray key;
        int column = -1;
    };
    int columnOf(const char *key) const;
    int lookUp(const char *key) const;

    const SqlRow *m_row = nullptr;
    bool m_named = false;
    QStringList m_names;
    // By the address of the key text (the records pass literals), checked against the text.
    mutable QHash<const char *, Found> m_found;
    // A record asks for the same keys in the same order on every row: the n-th question of a row
    // is first tried against the n-th of the first row.
    struct Asked
    {
        const char *key;
        // The text too: a key need not be a literal, and an address can be used again.
        QByteArray text;
        int column;
    };
    mutable QList<Asked> m_order;
    mutable qsizetype m_next = 0;
};
