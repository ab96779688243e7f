#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

// The steps that bring a file of an older schema version up to the current one. Each step only adds
// tables, columns and indexes; none changes or moves rows.
class DatabaseUpgrades
{
public:
    // Target version -> the statements of its step (there is no step for version 9).
    static const QMap<int, QStringList> &upgradeHandlers();

    // Runs the steps for every version from `oldVersion` + 1 up to `newVersion`, in order. A failing
    // statement stops its own step; the statements before it stay, the error is dropped and the next
    // step runs.
    static QCoro::Task<> upgrade(DbExecutor executor, int oldVersion, int newVersion);

    static QCoro::Task<> upgradeTo(DbExecutor executor, int version);
    static QCoro::Task<> executeUpgradeScripts(QStringList statements, DbExecutor executor);
};
