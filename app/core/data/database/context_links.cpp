#include "core/data/database/context_links.h"

#include "core/data/database/object_select.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

#include <algorithm>
#include <vector>

namespace context_links {

namespace {

// A read of fewer ids than this share of the links seeks their links by id; a larger one reads
// every link in one pass (about a tenth of the cost of a seek each).
constexpr qint64 kSeekShare = 8;

} // namespace

std::optional<SqlStatement> withoutColumn(const ObjectTable &table, const SqlStatement &statement)
{
    if (!table.hasContexts)
        return std::nullopt;
    const QString column = ObjectSelect::contextsColumnOf(table.tableName);
    if (!statement.sql.contains(column))
        return std::nullopt;
    SqlStatement light = statement;
    light.sql.replace(column, QStringLiteral("NULL as contexts"));
    return light;
}

QHash<qint64, QStringList> read(const SqlWorker::EachRow &each, const ObjectTable &table,
                                const QList<qint64> &ids)
{
    QHash<qint64, QStringList> contexts;
    if (ids.isEmpty())
        return contexts;
    const QString links = QStringLiteral("\"Contexts_%1s\"").arg(table.tableName);
    const QString owner = QStringLiteral("\"%1_id\"").arg(table.tableName.toLower());

    qint64 lastLink = 0;
    each(QStringLiteral("SELECT MAX(\"id\") FROM ") + links, {},
         [&](const SqlRow &row) { lastLink = row.isNull(0) ? 0 : row.int64(0); });
    if (lastLink == 0)
        return contexts;

    // An object read twice (a join can repeat it) asks for its links once.
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    if (qint64(wanted.size()) * kSeekShare < lastLink) {
        QJsonArray asked;
        for (qint64 id : wanted)
            asked.append(id);
        // The index on (object, context) covers the read and gives each object's links together;
        // they are put in the order they were made here, which costs less than a sort of them all
        // in SQL. Each context's uuid is made once and shared.
        struct Link
        {
            qint64 id;
            qint64 context;
        };
        QHash<qint64, QString> uuids;
        std::vector<Link> run;
        qint64 owned = 0;
        const auto flush = [&] {
            if (run.empty())
                return;
            std::ranges::sort(run, {}, &Link::id);
            QStringList &list = contexts[owned];
            list.reserve(list.size() + qsizetype(run.size()));
            for (const Link &link : run)
                list.append(uuids.value(link.context));
            run.clear();
        };
        each(QStringLiteral(
                 "SELECT \"links\".%1, \"links\".\"id\", \"links\".\"context_id\", \"ctx\".\"uuid\" "
                 "FROM json_each(?) AS \"wanted\" CROSS JOIN %2 AS \"links\" ON \"links\".%1 = "
                 "\"wanted\".\"value\" JOIN \"Context\" AS \"ctx\" ON \"ctx\".\"internal_id\" = "
                 "\"links\".\"context_id\"")
                 .arg(owner, links),
             { QString::fromUtf8(QJsonDocument(asked).toJson(QJsonDocument::Compact)) },
             [&](const SqlRow &row) {
                 if (const qint64 object = row.int64(0); object != owned) {
                     flush();
                     owned = object;
                 }
                 const qint64 context = row.int64(2);
                 if (!uuids.contains(context))
                     uuids.insert(context, row.text(3));
                 run.push_back({ row.int64(1), context });
             });
        flush();
        return contexts;
    }

    // Every link in the order they were made; each context's uuid is made once and shared.
    QHash<qint64, QString> uuids;
    each(QStringLiteral("SELECT \"internal_id\", \"uuid\" FROM \"Context\""), {},
         [&](const SqlRow &row) { uuids.insert(row.int64(0), row.text(1)); });
    each(QStringLiteral("SELECT %1, \"context_id\" FROM %2 NOT INDEXED ORDER BY \"id\"").arg(owner, links),
         {}, [&](const SqlRow &row) {
             const qint64 id = row.int64(0);
             if (!wanted.contains(id))
                 return;
             const auto uuid = uuids.constFind(row.int64(1));
             if (uuid != uuids.cend())
                 contexts[id].append(*uuid);
         });
    return contexts;
}

} // namespace context_links
