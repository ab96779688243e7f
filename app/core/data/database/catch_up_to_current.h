#pragma once

#include "core/data/database/db_executor.h"

#include <qcoro/qcorotask.h>

#include <memory>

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
