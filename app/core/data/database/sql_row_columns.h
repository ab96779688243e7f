#pragma once

#include "core/data/mapper/row_view.h"
#include "core/data/mapper/statement_row.h"
#include "core/data/sql/sql_types.h"

// The current row of one statement read by column name, for the row records (RowView), its columns
// found as StatementColumns finds them. Lives for one statement, on the SQL thread.
class SqlRowColumns final : public RowView::Columns
{
public:
    void setRow(const SqlRow &row);
    QVariant value(RowKey key) const override;
    RowCell cell(RowKey key) const override;

private:
    const SqlRow *m_row = nullptr;
    mutable StatementColumns m_columns;
};
