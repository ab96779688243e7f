#include "core/data/database/project_count_index.h"

#include "core/data/database/catch_up_to_current.h"
#include "core/data/database/query_support.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QSet>

#include <optional>

namespace {

// Past this many kept sets of asked projects the oldest goes.
constexpr qsizetype kKeptAsked = 8;

// What one task adds to its project's counts.
struct Entry
{
    qint64 project = 0;
    int state = 0;
    int status = 0;
    bool series = false;
    bool endless = false; // of an active series with the default status: its rule has no count
};

// A project's counts, as sums that a task's entry can be taken out of again.
struct Tally
{
    qint64 entries = 0; // the project has a row of counts while it has any
    qint64 tasks = 0;
    qint64 oneOffTasks = 0;
    qint64 series = 0;
    qint64 endlessSeries = 0;
    qint64 endingSeries = 0;

    void add(const Entry &entry, const QSet<int> &statuses, qint64 sign)
    {
        entries += sign;
        if (entry.series)
            series += sign;
        if (entry.state != 0)
            return;
        if (statuses.contains(entry.status))
            tasks += sign;
        if (entry.status != 0)
            return;
        if (!entry.series)
            oneOffTasks += sign;
        else if (entry.endless)
            endlessSeries += sign;
        else
            endingSeries += sign;
    }
    ProjectTaskCounts counts() const
    {
        return { tasks, oneOffTasks, series > 0, endlessSeries, endingSeries > 0 };
    }
};

// The tasks that count for a project: active ones, and series in any state. The index of tasks by
// parent, state, status and rule holds every column read; the rule is only looked into for the
// active series with the default status.
QString entryStatement(const QString &where)
{
    return QStringLiteral(
               "SELECT \"internal_id\", \"parent_id\", \"state\", \"status\", \"repetition\" IS NOT "
               "NULL, CASE WHEN \"state\" = 0 AND \"status\" = 0 AND \"repetition\" IS NOT NULL "
               "THEN %1 ELSE 0 END FROM \"Task\" WHERE \"parent_id\" IS NOT NULL AND (\"state\" = 0 "
               "OR \"repetition\" IS NOT NULL)")
               .arg(query_support::endlessRule(QStringLiteral("\"repetition\""))) +
        where;
}

Entry entryOf(const SqlRow &row)
{
    return { row.int64(1), int(row.int64(2)), int(row.int64(3)), row.int64(4) != 0, row.int64(5) != 0 };
}

} // namespace

struct ProjectCountIndex::State
{
    quint64 version = 0;
    // Read beside a transaction of the writing connection: what it wrote there is logged at this
    // version but not yet seen by the reads, so nothing may be moved on from this state.
    bool besideTransaction = false;
    QHash<qint64, Entry> tasks; // counted task -> what it adds
    struct Kept
    {
        QList<qint64> asked;
        QSet<qint64> askedSet;
        QList<int> statuses;
        QSet<int> statusSet;
        QHash<qint64, Tally> tallies;
    };
    QList<Kept> kept; // the oldest first

    QHash<qint64, Tally> talliesOf(const QSet<qint64> &asked, const QSet<int> &statuses) const
    {
        QHash<qint64, Tally> tallies;
        for (const Entry &entry : tasks) {
            if (asked.contains(entry.project))
                tallies[entry.project].add(entry, statuses, 1);
        }
        return tallies;
    }
};

// What one job of the worker read: the index whole, or the tasks written since `from`.
struct ProjectCountIndex::Read : CatchUpRead
{
    bool whole = false;
    // Whole: every counted task; else each written task that still counts, the others gone.
    QHash<qint64, std::optional<Entry>> tasks;
};

ProjectCountIndex::ProjectCountIndex() = default;

ProjectCountIndex::~ProjectCountIndex() = default;

QCoro::Task<> ProjectCountIndex::catchUp(DbExecutor executor)
{
    const SqlWorker *worker = &executor.worker();
    const quint64 from = m_state ? m_state->version : 0;
    const bool known = m_state && !m_state->besideTransaction;
    Read read = co_await executor.readTogether<Read>([=](const SqlWorker::EachRow &each) {
        Read result;
        const std::optional<SqlWorker::WrittenRows> written = result.start(*worker, from, known);
        if (!written) {
            result.whole = true;
            each(entryStatement(QString()), {},
                 [&](const SqlRow &row) { result.tasks.insert(row.int64(0), entryOf(row)); });
            return result;
        }
        const QSet<qint64> tasks = written->value(QStringLiteral("Task"));
        if (tasks.isEmpty())
            return result;
        for (qint64 task : tasks)
            result.tasks.insert(task, std::nullopt);
        each(entryStatement(QStringLiteral(" AND \"internal_id\" IN (SELECT value FROM json_each(?))")),
             { query_support::valueSet(QList<qint64>(tasks.cbegin(), tasks.cend()))
                   .value<SqlFragment>()
                   .values.constFirst() },
             [&](const SqlRow &row) { result.tasks.insert(row.int64(0), entryOf(row)); });
        return result;
    });
    if (read.whole) {
        if (m_state && m_state->version >= read.version)
            co_return;
        auto state = std::make_shared<State>();
        state->version = read.version;
        state->besideTransaction = read.besideTransaction;
        state->tasks.reserve(read.tasks.size());
        for (auto task = read.tasks.cbegin(); task != read.tasks.cend(); ++task)
            state->tasks.insert(task.key(), **task);
        m_state = std::move(state);
        ++m_wholeReads;
        co_return;
    }
    // Another catch-up may have moved the index meanwhile; this read then came too late.
    if (!m_state || m_state->version != read.from)
        co_return;
    State &state = *m_state;
    for (auto task = read.tasks.cbegin(); task != read.tasks.cend(); ++task) {
        const auto old = state.tasks.constFind(task.key());
        const std::optional<Entry> before =
            old == state.tasks.constEnd() ? std::nullopt : std::optional<Entry>(*old);
        const std::optional<Entry> &after = *task;
        // Its old project loses what it added, its new one gains it.
        for (State::Kept &kept : state.kept) {
            if (before && kept.askedSet.contains(before->project)) {
                Tally &tally = kept.tallies[before->project];
                tally.add(*before, kept.statusSet, -1);
                if (tally.entries == 0)
                    kept.tallies.remove(before->project);
            }
            if (after && kept.askedSet.contains(after->project))
                kept.tallies[after->project].add(*after, kept.statusSet, 1);
        }
        if (after)
            state.tasks.insert(task.key(), *after);
        else
            state.tasks.remove(task.key());
    }
    state.version = read.version;
    state.besideTransaction = read.besideTransaction;
}

QCoro::Task<QHash<qint64, ProjectTaskCounts>>
ProjectCountIndex::counts(DbExecutor executor, QList<qint64> projectIds, QList<int> statuses)
{
    co_await catchUpToCurrent(m_state, executor, [this](DbExecutor at) { return catchUp(std::move(at)); });
    State &state = *m_state;
    const auto countsOf = [](const QHash<qint64, Tally> &tallies) {
        QHash<qint64, ProjectTaskCounts> counts;
        counts.reserve(tallies.size());
        for (auto tally = tallies.cbegin(); tally != tallies.cend(); ++tally)
            counts.insert(tally.key(), tally->counts());
        return counts;
    };
    for (const State::Kept &kept : std::as_const(state.kept))
        if (kept.asked == projectIds && kept.statuses == statuses)
            co_return countsOf(kept.tallies);
    State::Kept kept;
    kept.askedSet = QSet<qint64>(projectIds.cbegin(), projectIds.cend());
    kept.asked = std::move(projectIds);
    kept.statusSet = QSet<int>(statuses.cbegin(), statuses.cend());
    kept.statuses = std::move(statuses);
    kept.tallies = state.talliesOf(kept.askedSet, kept.statusSet);
    QHash<qint64, ProjectTaskCounts> counts = countsOf(kept.tallies);
    if (state.besideTransaction) {
        // Right for now, but the next read after the commit must not build on it.
        m_state.reset();
        co_return counts;
    }
    if (state.kept.size() >= kKeptAsked)
        state.kept.removeFirst();
    state.kept.append(std::move(kept));
    co_return counts;
}
