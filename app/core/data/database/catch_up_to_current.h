#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/sql/sql_worker.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Brings an index kept under the worker's data version up to the current one. A write between the
// catch-up's reads moves the version again: it catches up once more, and at last reads whole
// (a dropped state), which needs one read only. `catchUp` is the index's own step; its state has
// a `version`.
template<typename State, typename CatchUp>
QCoro::Task<> catchUpToCurrent(std::shared_ptr<State> &state, const DbExecutor &executor, CatchUp catchUp)
{
    const auto current = [&state, &executor] {
        return state && state->version == executor.worker().dataVersion();
    };
    for (int attempt = 0; attempt < 3 && !current(); ++attempt)
        co_await catchUp(executor);
    if (!current()) {
        state.reset();
        co_await catchUp(executor);
    }
}

// Where one catch-up read of an index stands: the version it starts from, the version its job
// sees, and whether that version is beside an open transaction (then it is not built on).
struct CatchUpRead
{
    quint64 from = 0;
    quint64 version = 0;
    bool besideTransaction = false;

    // Worker thread, first in the read's job, which runs after every earlier one: the version now
    // is the version the job's reads see. Gives the rows written since `from`, or nothing when they
    // are unknown (`known` false, or the worker's log no longer reaches back): then read whole.
    std::optional<SqlWorker::WrittenRows> start(const SqlWorker &worker, quint64 fromVersion, bool known)
    {
        from = fromVersion;
        const SqlWorker::VersionState at = worker.versionState();
        version = at.version;
        besideTransaction = at.inTransaction;
        if (!known)
            return std::nullopt;
        return worker.rowsWritten(from, version);
    }
};
