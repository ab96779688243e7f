#include "core/data/datasource/data_source_ai_dialogs.h"

#include "core/data/database/ai_dialog_queries.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/util/date_time_ext.h"

QCoro::Task<QList<DataSourceAiDialogs::AiDialogTitle>> DataSourceAiDialogs::getAiDialogTitles()
{
    AiDialogTitlesQuery query(executor());
    const QList<QVariantMap> rows = co_await query.get();
    QList<AiDialogTitle> titles;
    titles.reserve(rows.size());
    for (const QVariantMap &row : rows)
        titles.append(
            { row.value(QStringLiteral("internal_id")).toLongLong(),
              row.value(QStringLiteral("title")).toString(),
              DateTimeExt::fromSecondsSinceEpoch(row.value(QStringLiteral("changed_date")).toLongLong()) });
    co_return titles;
}

QCoro::Task<std::optional<AiDialogData>> DataSourceAiDialogs::getAiDialogById(qint64 internalId)
{
    AiDialogQuery query = AiDialogQuery::byId(internalId, executor());
    co_return co_await query.get();
}

QCoro::Task<> DataSourceAiDialogs::deleteAiDialogById(qint64 internalId)
{
    DeleteAiDialogQuery query(executor(), internalId);
    co_await query.remove();
}

QCoro::Task<> DataSourceAiDialogs::deleteAllAiDialogs()
{
    DeleteAiDialogQuery query(executor());
    co_await query.remove();
}
