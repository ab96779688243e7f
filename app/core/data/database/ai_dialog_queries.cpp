/*
 * Reads and deletes rows of the "AiDialog" table, each query object working through the executor
 * it was built with. The list query fetches three columns as plain maps, while the single query
 * takes the whole row and turns it into an `AiDialogData`. The entry operations are member
 * coroutines that use the object's fields, so the object must live until the awaited task ends.
 */
#include "core/data/database/ai_dialog_queries.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/sql_generator.h"
#include "core/domain/model/ai_dialog_data.h"

AiDialogTitlesQuery::AiDialogTitlesQuery(DbExecutor executor)
    : BaseQuery(std::move(executor))
{ }

QCoro::Task<QList<QVariantMap>> AiDialogTitlesQuery::get()
{
    co_return co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("AiDialog"),
        { QStringLiteral("internal_id"), QStringLiteral("title"), QStringLiteral("changed_date") },
        { .orderBy = { OrderByClause { QStringLiteral("changed_date"), OrderByType::desc } } }));
}

AiDialogQuery::AiDialogQuery(qint64 internalId, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_internalId(internalId)
{ }

AiDialogQuery AiDialogQuery::byId(qint64 internalId, DbExecutor executor)
{
    return AiDialogQuery(internalId, std::move(executor));
}

QCoro::Task<std::optional<AiDialogData>> AiDialogQuery::get()
{
    const QList<AiDialogData> dialogs = co_await executor.readRows<AiDialogData>(
        { QStringLiteral("SELECT * FROM \"AiDialog\" WHERE \"internal_id\" = ? LIMIT 1"), { m_internalId } },
        [maps = DbExecutor::rowMaps()](const SqlRow &row) {
            return ObjectGetter<AiDialogData>::toObject(maps(row));
        });
    // With `LIMIT 1` there is at most one row, so an empty list means that the id is not stored.
    if (dialogs.isEmpty())
        co_return std::nullopt;
    co_return dialogs.first();
}

DeleteAiDialogQuery::DeleteAiDialogQuery(DbExecutor executor, std::optional<qint64> internalId)
    : BaseQuery(std::move(executor))
    , m_internalId(internalId)
{ }

QCoro::Task<> DeleteAiDialogQuery::remove()
{
    // An absent id clears the whole table, so it cannot be passed to mean "nothing to delete". An
    // id without a row removes nothing.
    if (m_internalId)
        co_await executor.rawUpdate(SqlGenerator::instance().deleteFrom(
            QStringLiteral("AiDialog"), QStringLiteral("\"internal_id\" = ?"), { *m_internalId }));
    else
        co_await executor.rawUpdate(SqlGenerator::instance().deleteFrom(QStringLiteral("AiDialog")));
}
