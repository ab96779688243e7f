#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <functional>

// Binding an id list through json_each costs about a microsecond an id, even where the table
// holds none of them, and the side tables of a list (checklist items, reminders, attachment
// links) hold few of the tens of thousands of ids a large list asks for. A long list is first cut
// to the ids the table holds at all, read from the table's own index by `presence` (one id column,
// any number of rows); a short list is returned as it is, since that read costs more than it saves.
class PresentIds
{
public:
    static constexpr qsizetype kNarrowAbove = 512;

    template<typename T>
    static QCoro::Task<QList<T>> narrow(const DbExecutor &executor, QList<T> items, SqlStatement presence,
                                        std::function<qint64(const T &)> idOf)
    {
        if (items.size() <= kNarrowAbove)
            co_return items;
        const QSet<qint64> present = co_await read(executor, std::move(presence));
        QList<T> kept;
        for (T &item : items) {
            if (present.contains(idOf(item)))
                kept.append(std::move(item));
        }
        co_return kept;
    }

    static QCoro::Task<QList<qint64>> narrow(const DbExecutor &executor, QList<qint64> ids,
                                             SqlStatement presence);

private:
    static QCoro::Task<QSet<qint64>> read(const DbExecutor &executor, SqlStatement presence);
};
