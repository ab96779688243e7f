#pragma once

#include "core/data/database/base_query.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

class QVContext;
class QVFileFolder;
class QVFolder;
class QVProject;

// The objects of one kind as the trees of the side bar and the pickers show and order them: uuid,
// title, parent uuid, state, status, icon, favourite mark, attachment kind and the dates of the
// list order (creation as a UTC instant; start and end of projects). Everything else keeps its
// default (no context links, memo or change stamps), so these objects are for showing only, never
// for saving. The objects are made on the SQL thread from a statement of these columns alone, each
// allocated once there and shared from then on (a tree may hold tens of thousands).
class TreeObjectsQuery : public BaseQuery
{
public:
    // States and statuses as their stored codes; no statuses means any status.
    TreeObjectsQuery(DbExecutor executor, QList<int> states,
                     std::optional<QList<int>> statuses = std::nullopt);
    TreeObjectsQuery(DbExecutor executor, const QList<QVObjectState> &states,
                     const std::optional<QList<QVObjectStatus>> &statuses);

    // Reads only the rows with these internal ids (those the filter keeps), for mending a list read
    // before.
    void onlyRows(QList<qint64> internalIds) { m_ids = std::move(internalIds); }

    QCoro::Task<QList<std::shared_ptr<const QVFolder>>> folders() const;
    QCoro::Task<QList<std::shared_ptr<const QVProject>>> projects() const;
    // Contexts have no status.
    QCoro::Task<QList<std::shared_ptr<const QVContext>>> contexts() const;
    // Attachment folders have no status.
    QCoro::Task<QList<std::shared_ptr<const QVFileFolder>>> fileFolders() const;

    // `kept`, a whole read made before, with the rows of `touched` (internal ids) read again as
    // `reread`: what a whole read gives now. None when that cannot be told from these alone: `kept`
    // not in the order of internal ids a whole read gives, an object that changed uuid, or a parent
    // of rows in the list that is gone or, for kinds whose objects may be parents, a touched row
    // found in neither.
    template<typename T>
    static std::optional<QList<std::shared_ptr<const T>>>
    mended(const QList<std::shared_ptr<const T>> &kept, const QSet<qint64> &touched,
           QList<std::shared_ptr<const T>> reread, bool mayBeParents);

private:
    SqlStatement statement(const QString &table, const QString &parentTable, bool withStatus,
                           const QString &extraColumns) const;

    QList<int> m_states;
    std::optional<QList<int>> m_statuses;
    std::optional<QList<qint64>> m_ids;
};

template<typename T>
std::optional<QList<std::shared_ptr<const T>>>
TreeObjectsQuery::mended(const QList<std::shared_ptr<const T>> &kept, const QSet<qint64> &touched,
                         QList<std::shared_ptr<const T>> reread, bool mayBeParents)
{
    using Object = std::shared_ptr<const T>;
    // Rows read from their table always carry their id.
    const auto idOf = [](const Object &object) { return object->internalId.value_or(-1); };
    std::sort(reread.begin(), reread.end(),
              [&idOf](const Object &a, const Object &b) { return idOf(a) < idOf(b); });
    QList<Object> result;
    result.reserve(kept.size() + reread.size());
    QSet<QString> gone; // the uuids of touched objects read no more
    qsizetype met = 0; // touched rows found in `kept` or `reread`
    qint64 last = std::numeric_limits<qint64>::min();
    auto next = reread.cbegin();
    for (const Object &object : kept) {
        const qint64 id = idOf(object);
        if (id <= last)
            return std::nullopt;
        last = id;
        for (; next != reread.cend() && idOf(*next) < id; ++next, ++met)
            result.append(*next);
        if (!touched.contains(id)) {
            result.append(object);
            continue;
        }
        ++met;
        if (next != reread.cend() && idOf(*next) == id) {
            if ((*next)->uuid != object->uuid)
                return std::nullopt;
            result.append(*next++);
        } else {
            gone.insert(object->uuid);
        }
    }
    for (; next != reread.cend(); ++next, ++met)
        result.append(*next);
    if (mayBeParents && met < touched.size())
        return std::nullopt;
    if (!gone.isEmpty()) {
        for (const Object &object : std::as_const(result)) {
            if (object->parentUuid && gone.contains(*object->parentUuid))
                return std::nullopt;
        }
    }
    return result;
}
