#pragma once

#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

// The stored rows of attachment folders, in their stored representation: enumerations as codes,
// dates as seconds. One field per column; `parentId` holds the parent's uuid (read from the query's "parent"
// column, written as a sub-select of the parent's row id). `fromMap` reads a result row and `toMap` gives the
// column values in table order. Only the row mappers turn these into domain objects.

// "FileFolder".
struct DbFileFolder
{
    QString uuid;
    QString title;
    qint64 state = 0;
    qint64 type = 0;
    std::optional<qint64> internalId;
    std::optional<QString> parentId;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 isSynced = 0;

    static DbFileFolder fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbFileFolder &) const = default;
};
