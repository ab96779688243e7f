#pragma once

#include "core/data/mapper/db_item_records.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_resource.h"

#include <QtCore/QList>

struct AiResponseData;

// Attachments to and from their stored rows, and the stored form of a conversation. Stateless.

struct ResourceMapper
{
    static QVResource fromDatabase(const DbResource &record);
    static DbResource toDatabase(const QVResource &resource);
};

// Attachments are read and written through their row record.
template<> struct RowMapper<QVResource>
{
    static QVResource fromRow(const RowView &row)
    {
        return ResourceMapper::fromDatabase(DbResource::fromMap(row));
    }
    static ColumnMap toRow(const QVResource &resource)
    {
        return ResourceMapper::toDatabase(resource).toMap();
    }
};

// The exchanges are stored as Base64 of the UTF-8 of the compact JSON array of objects with
// "requestString", "responseString" and "citations". Reading ignores the stored title: a
// conversation's title is its first request.
struct AiDialogMapper
{
    static QString encodeResponses(const QList<AiResponseData> &responses);
    // Fails with RowFormatException for undecodable data and RowTypeException for JSON of the wrong
    // shape or without any exchange.
    static QList<AiResponseData> decodeResponses(const QString &dialogData);
};
