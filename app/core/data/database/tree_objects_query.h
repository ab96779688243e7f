#pragma once

#include "core/data/database/base_query.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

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

    QCoro::Task<QList<std::shared_ptr<const QVFolder>>> folders() const;
    QCoro::Task<QList<std::shared_ptr<const QVProject>>> projects() const;
    // Contexts have no status.
    QCoro::Task<QList<std::shared_ptr<const QVContext>>> contexts() const;
    // Attachment folders have no status.
    QCoro::Task<QList<std::shared_ptr<const QVFileFolder>>> fileFolders() const;

private:
    SqlStatement statement(const QString &table, const QString &parentTable, bool withStatus,
                           const QString &extraColumns) const;

    QList<int> m_states;
    std::optional<QList<int>> m_statuses;
};
