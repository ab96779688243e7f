#include "core/data/database/save_object.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_queries.h"

SaveObject::SaveObject(const ObjectTable &table, ColumnMap columns, QStringList contextUuids,
                       DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_table(table)
    , m_columns(std::move(columns))
    , m_contextUuids(std::move(contextUuids))
{
    m_columns.remove(QStringLiteral("contexts"));
}

QCoro::Task<qint64> SaveObject::save()
{
    const SqlGenerator &sql = SqlGenerator::instance();
    const QVariant storedId = m_columns.value(QStringLiteral("internal_id"));
    qint64 internalId = 0;
    if (storedId.isNull()) {
        internalId = co_await executor.rawInsert(sql.insertInto(m_table.tableName, m_columns));
    } else {
        internalId = storedId.toLongLong();
        // The object's own key guards against a row id that now belongs to another object (ids are
        // given out again after the data has been cleared): the uuid, or for a list order its list.
        QString guard = QStringLiteral("\"internal_id\" = ?");
        QVariantList guardArgs = { internalId };
        const QStringList keyColumns = m_columns.contains(QStringLiteral("uuid"))
            ? QStringList { QStringLiteral("uuid") }
            : QStringList { QStringLiteral("list_type"), QStringLiteral("list_id") };
        for (const QString &key : keyColumns) {
            if (!m_columns.contains(key))
                continue;
            guard += QStringLiteral(" AND ") + SqlGenerator::quoted(key) + QStringLiteral(" = ?");
            guardArgs.append(m_columns.value(key));
        }
        const int changed =
            co_await executor.rawUpdate(sql.update(m_table.tableName, m_columns, guard, guardArgs));
        if (changed == 0)
            throw ObjectNotFoundException(
                QStringLiteral("No stored %1 has the internal id and uuid of the object to update")
                    .arg(m_table.tableName));
    }
    if (m_table.hasContexts)
        co_await saveObjectContexts(internalId);
    co_return internalId;
}

QCoro::Task<> SaveObject::saveObjectContexts(qint64 internalId)
{
    const SqlGenerator &sql = SqlGenerator::instance();
    const QString linkTable = QStringLiteral("Contexts_") + m_table.tableName + QLatin1Char('s');
    const QString linkColumn = m_table.tableName.toLower() + QStringLiteral("_id");
    co_await executor.rawUpdate(
        sql.deleteFrom(linkTable, SqlGenerator::quoted(linkColumn) + QStringLiteral(" = ?"), { internalId }));
    if (m_contextUuids.isEmpty())
        co_return;

    ObjectIdsQuery idsQuery(m_contextUuids, executor);
    const QHash<QString, qint64> ids = co_await idsQuery.get();
    std::vector<SqlStatement> links;
    links.reserve(size_t(m_contextUuids.size()));
    for (const QString &uuid : std::as_const(m_contextUuids)) {
        // A uuid without a stored context leaves "context_id" NULL, which the table rejects.
        const auto id = ids.constFind(uuid);
        links.push_back(sql.insertInto(
            linkTable,
            { { QStringLiteral("context_id"), id == ids.constEnd() ? QVariant() : QVariant(*id) },
              { linkColumn, internalId } }));
    }
    co_await executor.batch(std::move(links));
}
