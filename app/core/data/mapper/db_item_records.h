#pragma once

#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

// The stored rows of the kinds that belong to other objects or lists, in their stored
// representation (see db_object_records.h). `parentId` holds the parent's uuid.

// "Checklist".
struct DbChecklist
{
    QString uuid;
    QString title;
    qint64 state = 0;
    std::optional<qint64> internalId;
    QString parentId;
    qint64 changedDate = 0;
    qint64 isSynced = 0;
    // The occurrence day of a recurring task (instant).
    std::optional<qint64> taskDate;

    static DbChecklist fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbChecklist &) const = default;
};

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

// "Timing". The parent lives in the table of the kind coded in `parentType`.
struct DbTiming
{
    QString uuid;
    std::optional<qint64> internalId;
    QString parentId;
    qint64 parentType = 0;
    qint64 isSynced = 0;
    qint64 startDate = 0;
    // Absent while the timing runs.
    std::optional<qint64> stopDate;
    qint64 state = 0;
    qint64 changedDate = 0;

    static DbTiming fromMap(const RowView &row);
    // Fails with UnknownEnumCodeException for a parent type outside the kinds.
    ColumnMap toMap() const;
    bool operator==(const DbTiming &) const = default;
};

// "Event".
struct DbEvent
{
    std::optional<qint64> internalId;
    // The event's hash.
    QString uuid;
    QString objectUuid;
    qint64 eventType = 0;
    // Wall-clock.
    qint64 eventDate = 0;
    qint64 isSynced = 0;

    static DbEvent fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbEvent &) const = default;
};

// "Reminder"; read only.
struct DbReminder
{
    std::optional<qint64> internalId;
    qint64 objectId = 0;
    qint64 objectType = 0;
    qint64 type = 0;
    std::optional<qint64> dateType;
    // Minutes.
    std::optional<qint64> offset;
    // Wall-clock.
    std::optional<qint64> dateTime;
    qint64 isSynced = 0;
    qint64 state = 0;
    qint64 creationDate = 0;
    qint64 changedDate = 0;

    static DbReminder fromMap(const RowView &row);
    bool operator==(const DbReminder &) const = default;
};

// "Sorting". Here a missing state, sync flag or change date stays absent and is written as NULL.
struct DbSorting
{
    std::optional<qint64> state;
    qint64 type = 0;
    std::optional<qint64> internalId;
    qint64 listType = 0;
    QString listId;
    std::optional<QString> listItems;
    std::optional<qint64> isSynced;
    std::optional<qint64> changedDate;

    static DbSorting fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbSorting &) const = default;
};

// "AiDialog".
struct DbAiDialog
{
    std::optional<qint64> internalId;
    QString uuid;
    QString title;
    // The encoded exchanges (see AiDialogMapper).
    QString dialogData;
    qint64 creationDate = 0;
    qint64 changedDate = 0;
    qint64 isSynced = 0;

    static DbAiDialog fromMap(const RowView &row);
    ColumnMap toMap() const;
    bool operator==(const DbAiDialog &) const = default;
};
