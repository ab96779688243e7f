#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KeptAcrossWrites;

// Where the recurring tasks of a list put their open rows, kept across writes that touch none of
// them: a list that shows only its first rows reads whole the series whose open row can be among
// them and counts the others, without reading their events and walking their occurrences again.
//
// An open row never ends before its series' stored end (the walk over occurrences starts there and
// moves on past the days with events), and a series without events has its row on its stored dates:
// only the series with events are read whole and walked, once.
class SeriesRows
{
public:
    // The statements of a list's series, built on the calling thread.
    struct Statements
    {
        // Of each series: its internal id, whether it lacks a start or an end (1, else 0), its stored
        // end and whether it has events (1, else 0).
        SqlStatement places;
        // The rows of the links whose loss would bring a series into the list.
        SqlStatement links;
        // The series of the internal ids, whole.
        std::function<SqlStatement(const QList<qint64> &ids)> whole;
        // The events of the series of the uuids that their rows are made of.
        std::function<SqlStatement(const QStringList &uuids)> events;
    };

    // The series whose open row may end by `lastEnd` (wall-clock seconds) or that have no dates;
    // `left` receives the number of the others that give an open row.
    QList<qint64> reaching(qint64 lastEnd, qint64 *left) const;

    // Read on the SQL thread.
    static std::shared_ptr<const SeriesRows> read(const SqlWorker::EachRow &each,
                                                  const Statements &statements);

    // Those kept under the statements, checked against the writes since they were read.
    class Kept
    {
    public:
        Kept(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor,
             const Statements &statements);

        // What was kept with the rows written since that may have made a series; those are checked by
        // `stillCurrent` in the read.
        struct Found
        {
            std::shared_ptr<const SeriesRows> rows;
            QList<qint64> tasks;
            QList<qint64> links;
        };
        std::optional<Found> find() const;
        // Whether none of the written tasks, nor the task of any written link, is recurring now; run
        // on the SQL thread.
        static bool stillCurrent(const SqlWorker::EachRow &each, const Found &found);

        void keep(std::shared_ptr<const SeriesRows> rows) const;

    private:
        // Past this many written rows the series are read again rather than checked.
        static constexpr qsizetype kCheckedRows = 64;

        std::shared_ptr<KeptAcrossWrites> m_kept;
        const SqlWorker *m_worker;
        QString m_key;
        quint64 m_version = 0;
        bool m_settled = false;
    };

private:
    // Wall-clock seconds by which a row's end is taken as reaching beyond `lastEnd`: the list orders
    // by instants, and a change of daylight saving time moves a wall-clock value that falls in its
    // gap by up to two hours.
    static constexpr qint64 kSlack = 2 * 3600;

    struct Row
    {
        qint64 id = 0;
        std::optional<qint64> end; // none without dates
    };
    std::vector<Row> m_rows; // the series that give an open row
    QSet<qint64> m_series; // every series of the list, with a row or over
    QSet<qint64> m_links;
};
