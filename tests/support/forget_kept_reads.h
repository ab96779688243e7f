#pragma once

#include "core/data/database/db_executor.h"
#include "test_support.h"

namespace testing_support {

// Writes rows that nobody names (a table emptied at once), so that every read kept across writes
// of other tables is read again: for tests that count the statements of a read from cold.
inline void forgetKeptReads(const DbExecutor &executor)
{
    await(executor.execute({ QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS forgotten (x)"), {} }));
    await(executor.execute({ QStringLiteral("INSERT INTO forgotten VALUES (1)"), {} }));
    await(executor.execute({ QStringLiteral("DELETE FROM forgotten"), {} }));
}

} // namespace testing_support
