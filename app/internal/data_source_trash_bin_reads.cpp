/*
 * Reads the trash bin in two stages. A page of kinds and uuids is first taken across four tables
 * in one merged order, newest change first; the objects behind those uuids are then loaded with a
 * separate read for each kind.
 */
#include "internal/data_source_trash_bin_reads.h"

#include "core/data/datasource/data_source.h"

namespace {

// Passed to the by-uuid reads, so an object restored after its page was read is no longer asked
// for as deleted, and a page entry may end up without an object.
const QList<QVObjectState> deleted = { QVObjectState::deleted };

} // namespace

DataSourceTrashBinReads::DataSourceTrashBinReads(std::shared_ptr<DataSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<QList<TrashEntry>> DataSourceTrashBinReads::getDeletedPage(int offset, int limit)
{
    // Each branch reads its table's state index; the kind and row id make the order total.
    static const QString sql =
        QStringLiteral("SELECT \"kind\", \"uuid\" FROM ("
                       "SELECT %1 AS \"kind\", \"uuid\", \"changed_date\", \"internal_id\" FROM \"Folder\" "
                       "WHERE \"state\" = ?1 "
                       "UNION ALL SELECT %2, \"uuid\", \"changed_date\", \"internal_id\" FROM \"Context\" "
                       "WHERE \"state\" = ?1 "
                       "UNION ALL SELECT %3, \"uuid\", \"changed_date\", \"internal_id\" FROM \"Project\" "
                       "WHERE \"state\" = ?1 "
                       "UNION ALL SELECT %4, \"uuid\", \"changed_date\", \"internal_id\" FROM \"Task\" WHERE "
                       "\"state\" = ?1) "
                       "ORDER BY \"changed_date\" DESC, \"kind\", \"internal_id\" DESC LIMIT ?2 OFFSET ?3")
            .arg(enumCode(QVObjectType::folder))
            .arg(enumCode(QVObjectType::context))
            .arg(enumCode(QVObjectType::project))
            .arg(enumCode(QVObjectType::task));
    // Parameters bind by number: ?1 is the deleted state and serves all four branches, ?2 is the
    // limit, ?3 the offset. Offset 40 with limit 20 gives the 41st to 60th entry of the merged
    // order.
    co_return co_await m_source->executor().readRows<TrashEntry>(
        { sql, { enumCode(QVObjectState::deleted), limit, offset } }, [](const SqlRow &row) {
            // The kind column carries the number enumCode put into the SQL, so this cast relies on
            // enumCode and the enum's values agreeing.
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
