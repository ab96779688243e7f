#pragma once

#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

class StatementRow;

// The stored rows of the container kinds, in their stored representation: enumerations as codes,
// dates as seconds (instants or wall-clock), flags as 0 and 1, lists as comma-joined text. One
// field per column; `parentId` holds the parent's uuid (read from the query's "parent" column,
// written as a sub-select of the parent's row id). `fromMap` reads a result row and `toMap` gives
// the column values in table order. Only the row mappers turn these into domain objects.

// "Task".
struct DbTask
{
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0;
    // The comma-joined uuids of the linked contexts; written for the saving step, which stores the
    // links itself.
    std::optional<QString> contexts;
    qint64 status = 0;
    std::optional<Repetition> repetition;
    std::optional<qint64> internalId;
    std::optional<QString> parentId;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 favorite = 0;
    qint64 isSynced = 0;
    std::optional<QString> syncFields;
    qint64 imageId = 0;
    std::optional<qint64> startDate;
    std::optional<qint64> endDate;
    std::optional<qint64> completionDate;
    std::optional<qint64> repetitionEndDate;

    static DbTask fromMap(const RowView &row);
    static DbTask fromRow(const StatementRow &row);
    ColumnMap toMap() const;
    bool operator==(const DbTask &) const = default;
};

// "Project".
struct DbProject
{
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0;
    std::optional<QString> contexts;
    qint64 status = 0;
    std::optional<qint64> internalId;
    std::optional<QString> parentId;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 favorite = 0;
    qint64 isSynced = 0;
    std::optional<QString> syncFields;
    qint64 iconId = 0;
    std::optional<qint64> startDate;
    std::optional<qint64> endDate;
    std::optional<qint64> completionDate;

    static DbProject fromMap(const RowView &row);
    static DbProject fromRow(const StatementRow &row);
    ColumnMap toMap() const;
    bool operator==(const DbProject &) const = default;
};

// "Folder".
struct DbFolder
{
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0;
    qint64 status = 0;
    std::optional<qint64> internalId;
    std::optional<QString> parentId;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 favorite = 0;
    qint64 isSynced = 0;
    std::optional<QString> syncFields;
    qint64 iconId = 0;

    static DbFolder fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbFolder &) const = default;
};

// "Context".
struct DbContext
{
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0;
    std::optional<qint64> internalId;
    std::optional<QString> parentId;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 favorite = 0;
    qint64 isSynced = 0;
    std::optional<QString> syncFields;
    qint64 iconId = 0;

    static DbContext fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbContext &) const = default;
};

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
