/*
 * The trash is read in two steps: getDeletedPage gives one page of kinds and uuids across four
 * tables, latest change first, and the other methods load the objects of one kind by such uuids.
 * Both steps ask for the deleted state, so an object restored in between may be listed on the page
 * and yet not be loaded.
 */
#include "core/data/datasource/data_source_trash_bin_reads.h"

#include "core/data/datasource/data_source.h"

namespace {

const QList<QVObjectState> deleted = { QVObjectState::deleted };

} // namespace

DataSourceTrashBinReads::DataSourceTrashBinReads(std::shared_ptr<DataSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<QList<TrashEntry>> DataSourceTrashBinReads::getDeletedPage(int offset, int limit)
{
    // Each branch gives its own first `offset + limit` in the common order, which hold the first
    // `offset + limit` of all; the kind and row id make the order total.
    static const QString branch = QStringLiteral(
        "SELECT * FROM (SELECT %1 AS \"kind\", \"uuid\", \"changed_date\", \"internal_id\" FROM \"%2\" "
        "WHERE \"state\" = ?1 ORDER BY \"changed_date\" DESC, \"internal_id\" DESC LIMIT ?4)");
    // For offset 20 and limit 10 each branch gives at most 30 rows, so at most 120 are sorted here
    // and the 21st to 30th are returned. Only table names and kind codes are put into the text, so
    // it is built once.
    static const QString sql =
        QStringLiteral("SELECT \"kind\", \"uuid\" FROM (%1 UNION ALL %2 UNION ALL %3 UNION ALL %4) "
                       "ORDER BY \"changed_date\" DESC, \"kind\", \"internal_id\" DESC LIMIT ?2 OFFSET ?3")
            .arg(branch.arg(enumCode(QVObjectType::folder)).arg(QStringLiteral("Folder")),
                 branch.arg(enumCode(QVObjectType::context)).arg(QStringLiteral("Context")),
                 branch.arg(enumCode(QVObjectType::project)).arg(QStringLiteral("Project")),
                 branch.arg(enumCode(QVObjectType::task)).arg(QStringLiteral("Task")));
    // The values are bound by position as ?1 to ?4; the numbered placeholders let all four
    // branches share the state and the row bound.
    co_return co_await m_source->executor().readRows<TrashEntry>(
        { sql, { enumCode(QVObjectState::deleted), limit, offset, offset + limit } }, [](const SqlRow &row) {
            // Columns are read by their place in the outer SELECT: the kind, then the uuid.
            return TrashEntry { QVObjectType(row.int64(0)), row.text(1) };
        });
}

QCoro::Task<QList<QVFolder>> DataSourceTrashBinReads::getDeletedFolders(QStringList uuids)
{
    return m_source->getObjectsByUuids<QVFolder>(std::move(uuids), deleted);
}

QCoro::Task<QList<QVContext>> DataSourceTrashBinReads::getDeletedContexts(QStringList uuids)
{
    return m_source->getObjectsByUuids<QVContext>(std::move(uuids), deleted);
}

QCoro::Task<QList<QVProject>> DataSourceTrashBinReads::getDeletedProjects(QStringList uuids)
{
    return m_source->getObjectsByUuids<QVProject>(std::move(uuids), deleted);
}

QCoro::Task<QList<QVTask>> DataSourceTrashBinReads::getDeletedTasks(QStringList uuids)
{
    return m_source->getObjectsByUuids<QVTask>(std::move(uuids), deleted);
}
