#pragma once

#include "core/data/database/base_query.h"

#include <QtCore/QVariantMap>

class AiDialogData;
#include <qcoro/qcorotask.h>

#include <optional>

// Stored assistant conversations.

// (internal id, title, change date in seconds) of every conversation, the newest change first.
class AiDialogTitlesQuery : public BaseQuery
{
public:
    explicit AiDialogTitlesQuery(DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
};

// One conversation's row by internal id.
class AiDialogQuery : public BaseQuery
{
public:
    static AiDialogQuery byId(qint64 internalId, DbExecutor executor);

    // The conversation, decoded on the SQL thread: a long one takes milliseconds to decode.
    QCoro::Task<std::optional<AiDialogData>> get();

private:
    AiDialogQuery(qint64 internalId, DbExecutor executor);

    qint64 m_internalId;
};

// Removes one conversation, or without an id all of them.
class DeleteAiDialogQuery : public BaseQuery
{
public:
    explicit DeleteAiDialogQuery(DbExecutor executor, std::optional<qint64> internalId = std::nullopt);

    QCoro::Task<> remove();

private:
    std::optional<qint64> m_internalId;
};
