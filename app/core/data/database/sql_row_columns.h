#pragma once

#include "core/data/mapper/row_view.h"
#include "core/data/sql/sql_types.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>

// The current row of one statement read by column name, for the row records (RowView). The
// column names are read at the first row; each name asked for is looked up once per statement
// (of a repeated name the last column counts, as in a row map). Keys are literals (RowKey), so a
// key is known again by its address. Lives for one statement, on the SQL thread.
class SqlRowColumns final : public RowView::Columns
{
public:
    void setRow(const SqlRow &row);
    QVariant value(RowKey key) const override;
    RowCell cell(RowKey key) const override;

private:
    int columnOf(RowKey key) const;
    int lookUp(RowKey key) const;

    const SqlRow *m_row = nullptr;
    bool m_named = false;
    QStringList m_names;
    // By the address of the key.
    mutable QHash<const char *, int> m_found;
    // A record asks for the same keys in the same order on every row: the n-th question of a row
    // is first tried against the n-th of the first row.
    struct Asked
    {
        const char *key;
        int column;
    };
    mutable QList<Asked> m_order;
    mutable qsizetype m_next = 0;
};
