#pragma once

#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

// The stored rows of attachments, in their stored representation: enumerations as codes, dates
// as seconds, flags as 0 and 1. `parentId` holds the parent's uuid.

// "Resource".
struct DbResource
{
    std::optional<qint64> internalId;
    qint64 type = 0;
    QString uuid;
    // The metadata JSON text.
    QString metadata;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 state = 0;
    qint64 isSynced = 0;
    // The attachment folder.
    std::optional<QString> parentId;

    static DbResource fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbResource &) const = default;
};
