/*
 * Turns a version range into batches of SQL: the range is walked one version at a time, each
 * version is looked up in a fixed table of statements, and a match goes to the executor as one
 * batch. Errors derived from std::exception end at that batch, so a caller cannot tell from the
 * result whether a step was complete.
 */
#include "core/data/database/database_upgrades.h"

#include "core/data/database/database_init_scripts.h"

const QMap<int, QStringList> &DatabaseUpgrades::upgradeHandlers()
{
    using S = DatabaseInitScripts;
    // Built on the first call, which lets it copy the script constants of another source file once
    // they are initialized; a call during static initialization would lose that guarantee. Within
    // a step, tables precede their indexes.
    static const QMap<int, QStringList> handlers = {
        { 2, { S::createReminderTable, S::createReminderObjectIdIndex } },
        { 3, { S::createSortingTable, S::createSortingListIndex } },
        { 4,
          { S::createTimingTable, S::createTimingStateIndex, S::createTimingObjectIdIndex,
            S::createTimingSyncedIndex } },
        { 5,
          { S::createChecklistTable, S::createChecklistSyncedIndex,
            S::createChecklistParentIdTaskDateIndex } },
        { 6,
          { QStringLiteral("ALTER TABLE Task ADD \"status\" Integer NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE Project ADD \"status\" Integer NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE Folder ADD \"status\" Integer NOT NULL DEFAULT 0") } },
        { 7,
          { S::createResourceTable, S::createResourcesObjectsTable, S::createResourceSyncedIndex,
            S::createResourceTypeIndex, S::createResourceParentRelationIndex,
            S::createResourceIdRelationIndex } },
        { 8, { S::createAiDialogTable } },
        { 10,
          { S::createFileFolderTable, S::createFileFolderStateIndex, S::createFileFolderParentIdIndex,
            S::createFileFolderSyncedIndex, S::createFileFolderTypeIndex,
            // Files whose "Resource" table predates the column; elsewhere this fails and is dropped.
            QStringLiteral("ALTER TABLE Resource ADD \"parent_id\" Integer") } },
    };
    return handlers;
}

QCoro::Task<> DatabaseUpgrades::upgrade(DbExecutor executor, int oldVersion, int newVersion)
{
    // Each step is awaited before the next, as step 10 alters the "Resource" table that step 7
    // creates. From 8 to 10 the loop tries 9, finds no entry, then runs 10; with equal versions it
    // does nothing.
    for (int version = oldVersion + 1; version <= newVersion; ++version)
        co_await upgradeTo(executor, version);
}

QCoro::Task<> DatabaseUpgrades::upgradeTo(DbExecutor executor, int version)
{
    const auto &handlers = upgradeHandlers();
    if (const auto step = handlers.constFind(version); step != handlers.constEnd())
        co_await executeUpgradeScripts(step.value(), std::move(executor));
}

// The list is taken by value, so the coroutine owns it across suspension.
QCoro::Task<> DatabaseUpgrades::executeUpgradeScripts(QStringList statements, DbExecutor executor)
{
    std::vector<SqlStatement> batch;
    for (const QString &statement : statements)
        batch.push_back({ statement, {} });
    try {
        co_await executor.batch(std::move(batch));
    } catch (const std::exception &) {
        // The step counts as done; what ran before the failing statement stays.
    }
}
