/*
 * Reads folders, projects, contexts and file folders, one select per kind, into shared objects
 * that are const once built. Each read gives its table, its parent's table and its extra columns
 * to one statement builder, and a fill function to one row reader. The shared columns sit at the
 * fixed positions of Column and the extras follow from firstExtra on, so the column text and the
 * fill function must keep the same order. Parent uuids and local times are cached for the length
 * of a single read.
 */
#include "core/data/database/tree_objects_query.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/query_support.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/util/system_object_titles.h"

#include <QtCore/QHash>

#include <memory>

using namespace row_codes;

namespace {

// The columns every statement starts with, in this order.
enum Column { internalId, uuid, title, parent, state, creation, parentId, firstExtra };

// Keeps NULL apart from 0, which as a date would be a real instant, the start of the epoch.
std::optional<qint64> optionalInt(const SqlRow &row, int column)
{
    return row.isNull(column) ? std::nullopt : std::optional(row.int64(column));
}

// The uuid texts of the parents met so far in one read, by internal id: the many children of one
// parent share its text instead of each holding a copy.
using ParentUuids = QHash<qint64, QString>;

template<typename T> void readCommon(const SqlRow &row, T &object, ParentUuids &parents)
{
    object.internalId = row.int64(internalId);
    object.uuid = row.text(uuid);
    object.title = SystemObjectTitles::shown(object.uuid, row.text(title));
    // The joined uuid is NULL both for an object at the top and for one whose parent row is
    // missing; parentUuid stays unset in either case.
    if (!row.isNull(parent)) {
        const qint64 id = row.int64(parentId);
        auto known = parents.constFind(id);
        // With 500 projects in one folder, the uuid is read from the first row only; the other 499
        // take the cached QString, which shares its text.
        if (known == parents.cend())
            known = parents.insert(id, row.text(parent));
        object.parentUuid = *known;
    }
    object.state = decode<QVObjectState>(row.int64(state));
    // Only compared, never shown: a UTC instant spares the time-zone work of a local one per row.
    object.creationDate = QDateTime::fromSecsSinceEpoch(row.int64(creation), Qt::UTC);
}

// Reads the rows of `statement` into objects with `fill`, all sharing one cache of local date-times.
template<typename T>
QCoro::Task<QList<std::shared_ptr<const T>>> readObjects(const DbExecutor &executor, SqlStatement statement,
                                                         void (*fill)(const SqlRow &, T &))
{
    // The caches are held by shared pointers so that copies of the row function still use the same
    // ones. They are made anew for each call, so no two reads share them.
    co_return co_await executor.readRows<std::shared_ptr<const T>>(
        std::move(statement),
        [fill, times = std::make_shared<LocalTimeCache>(),
         parents = std::make_shared<ParentUuids>()](const SqlRow &row) {
            // Stays alive until the object is returned, so the date conversions in `fill` run
            // within it.
            const LocalTimeCache::Scope scope(*times);
            auto object = std::make_shared<T>();
            readCommon(row, *object, *parents);
            fill(row, *object);
            return std::shared_ptr<const T>(std::move(object));
        });
}

} // namespace

TreeObjectsQuery::TreeObjectsQuery(DbExecutor executor, QList<int> states, std::optional<QList<int>> statuses)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
    , m_statuses(std::move(statuses))
{
    // Tests the member because the parameter has already been moved from. The other constructor
    // delegates to this one and so throws as well.
    if (m_states.isEmpty())
        throw StateListEmptyError();
}

// No statuses at all stays nullopt, which means no test on status; it is not the same as an empty
// list.
TreeObjectsQuery::TreeObjectsQuery(DbExecutor executor, const QList<QVObjectState> &states,
                                   const std::optional<QList<QVObjectStatus>> &statuses)
    : TreeObjectsQuery(std::move(executor), query_support::enumCodes(states),
                       statuses ? std::optional(query_support::enumCodes(*statuses)) : std::nullopt)
{ }

SqlStatement TreeObjectsQuery::statement(const QString &table, const QString &parentTable, bool withStatus,
                                         const QString &extraColumns) const
{
    // A table can be its own parent table, as with Folder, so the two sides need the aliases "t"
    // and "p". Names and extra columns go into the text as they are; the readers below pass
    // literals.
    SqlStatement statement { QStringLiteral("SELECT \"t\".\"internal_id\", \"t\".\"uuid\", \"t\".\"title\", "
                                            "\"p\".\"uuid\", \"t\".\"state\", \"t\".\"creation_date\", "
                                            "\"t\".\"parent_id\"") +
                                 extraColumns + QStringLiteral(" FROM \"") + table +
                                 QStringLiteral("\" AS \"t\" LEFT JOIN \"") + parentTable +
                                 QStringLiteral("\" AS \"p\" ON \"p\".\"internal_id\" = \"t\".\"parent_id\" "
                                                "WHERE \"t\".\"state\" IN "),
                             {} };
    // Each append adds text and values together, so the conditions must be added in the order they
    // stand in the statement for the placeholders to match.
    query_support::append(statement, query_support::inList(m_states));
    // Contexts and file folders are read with `withStatus` false, so a status filter given to the
    // query has no effect on them.
    if (withStatus && m_statuses) {
        statement.sql += QStringLiteral(" AND \"t\".\"status\" IN ");
        query_support::append(statement, query_support::inList(*m_statuses));
    }
    if (m_ids) {
        statement.sql += QStringLiteral(" AND \"t\".\"internal_id\" IN ");
        query_support::append(statement, query_support::inList(*m_ids));
    }
    return statement;
}

QCoro::Task<QList<std::shared_ptr<const QVFolder>>> TreeObjectsQuery::folders() const
{
    // `fill` is a plain function pointer, so the lambdas passed by these readers cannot capture
    // anything.
    return readObjects<QVFolder>(
        executor,
        statement(QStringLiteral("Folder"), QStringLiteral("Folder"), true,
                  QStringLiteral(", \"t\".\"favorite\", \"t\".\"status\", \"t\".\"icon_id\"")),
        [](const SqlRow &row, QVFolder &folder) {
            folder.isFavorite = row.int64(firstExtra) != 0;
            folder.objectStatus = decode<QVObjectStatus>(row.int64(firstExtra + 1));
            folder.iconId = row.int64(firstExtra + 2);
        });
}

QCoro::Task<QList<std::shared_ptr<const QVProject>>> TreeObjectsQuery::projects() const
{
    return readObjects<QVProject>(
        executor,
        statement(QStringLiteral("Project"), QStringLiteral("Folder"), true,
                  QStringLiteral(", \"t\".\"favorite\", \"t\".\"status\", \"t\".\"icon_id\", "
                                 "\"t\".\"start_date\", \"t\".\"end_date\"")),
        [](const SqlRow &row, QVProject &project) {
            project.isFavorite = row.int64(firstExtra) != 0;
            project.objectStatus = decode<QVObjectStatus>(row.int64(firstExtra + 1));
            project.iconId = row.int64(firstExtra + 2);
            // The shared columns take 0 to 6, so firstExtra is 7 and the dates are columns 10 and
            // 11. A NULL date is passed on as nullopt.
            project.startDate = wallClock(optionalInt(row, firstExtra + 3));
            project.endDate = wallClock(optionalInt(row, firstExtra + 4));
        });
}

QCoro::Task<QList<std::shared_ptr<const QVContext>>> TreeObjectsQuery::contexts() const
{
    return readObjects<QVContext>(executor,
                                  statement(QStringLiteral("Context"), QStringLiteral("Context"), false,
                                            QStringLiteral(", \"t\".\"favorite\", \"t\".\"icon_id\"")),
                                  [](const SqlRow &row, QVContext &context) {
                                      context.isFavorite = row.int64(firstExtra) != 0;
                                      // No status is selected for contexts, so the icon is column
                                      // 8 here, not 9 as for folders and projects.
                                      context.iconId = row.int64(firstExtra + 1);
                                  });
}

QCoro::Task<QList<std::shared_ptr<const QVFileFolder>>> TreeObjectsQuery::fileFolders() const
{
    return readObjects<QVFileFolder>(executor,
                                     statement(QStringLiteral("FileFolder"), QStringLiteral("FileFolder"),
                                               false, QStringLiteral(", \"t\".\"type\"")),
                                     [](const SqlRow &row, QVFileFolder &folder) {
                                         folder.type = decode<QVFileFolderType>(row.int64(firstExtra));
                                     });
}
