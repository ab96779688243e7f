#pragma once

#include "core/data/database/db_executor.h"

// Root of every query object: built for one data-source call with the executor current at that
// moment (the open transaction, else the database), and dropped when its entry operation completes.
class BaseQuery
{
public:
    explicit BaseQuery(DbExecutor executor)
        : executor(std::move(executor))
    { }

protected:
    DbExecutor executor;
};
