#include "core/data/database/ai_dialog_queries.h"

#include "core/data/database/sql_generator.h"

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

QCoro::Task<std::optional<QVariantMap>> AiDialogQuery::get()
{
    const QList<QVariantMap> rows = co_await executor.rawQuery(
        { QStringLiteral("SELECT * FROM \"AiDialog\" WHERE \"internal_id\" = ? LIMIT 1"), { m_internalId } });
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

DeleteAiDialogQuery::DeleteAiDialogQuery(DbExecutor executor, std::optional<qint64> internalId)
    : BaseQuery(std::move(executor))
    , m_internalId(internalId)
{ }

QCoro::Task<> DeleteAiDialogQuery::remove()
{
    if (m_internalId)
        co_await executor.rawUpdate(SqlGenerator::instance().deleteFrom(
            QStringLiteral("AiDialog"), QStringLiteral("\"internal_id\" = ?"), { *m_internalId }));
    else
        co_await executor.rawUpdate(SqlGenerator::instance().deleteFrom(QStringLiteral("AiDialog")));
}
