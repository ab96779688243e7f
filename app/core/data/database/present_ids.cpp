/*
 * Narrows plain id lists through the template narrow, each id standing for itself, and reads the
 * presence rows into a set for quick lookups.
 */
#include "core/data/database/present_ids.h"

#include <QtCore/QSet>

QCoro::Task<QList<qint64>> PresentIds::narrow(const DbExecutor &executor, QList<qint64> ids,
                                              SqlStatement presence)
{
    co_return co_await narrow<qint64>(executor, std::move(ids), std::move(presence),
                                      [](const qint64 &id) { return id; });
}

QCoro::Task<QSet<qint64>> PresentIds::read(const DbExecutor &executor, SqlStatement presence)
{
    const QList<qint64> rows = co_await executor.readRows<qint64>(
        std::move(presence), [](const SqlRow &row) { return row.int64(0); });
    // Repeated ids collapse here, so the presence query needs no DISTINCT.
    co_return QSet<qint64>(rows.cbegin(), rows.cend());
}
