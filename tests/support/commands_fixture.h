/*
 * Runs object commands against a database and checks the outcome by plain SQL. Its helpers store
 * tasks and folders through the inherited save calls, `services` is what a test gives a command,
 * and every usage event sent through it lands in `usageEvents`.
 */
#pragma once

#include "core/domain/model/qv_resource.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "lists_database_fixture.h"

// The object commands over a fresh database, with their usage events recorded by type.
class CommandsTest : public ListsDatabaseTest
{
protected:
    void exec(const QString &sql) { testing_support::await(source->executor().execute({ sql, {} })); }
    QList<QVariantMap> rows(const QString &sql)
    {
        return testing_support::await(source->executor().rawQuery({ sql, {} }));
    }
    QVariant scalar(const QString &sql)
    {
        const QList<QVariantMap> result = rows(sql);
        // A QVariantMap is sorted by column name, so with several columns this is the
        // alphabetically first one. Select a single column.
        return result.isEmpty() ? QVariant() : result.first().first();
    }
    // Makes every write of `table` matching `when` fail, as a full disk or a broken row would.
    void failWrites(const QString &table, const QString &when)
    {
        // Only UPDATE fires the trigger. `when` is pasted in as SQL and can name OLD and NEW.
        exec(QStringLiteral("CREATE TRIGGER \"fail_%1\" BEFORE UPDATE ON \"%1\" WHEN %2 "
                            "BEGIN SELECT RAISE(ABORT, 'planted failure'); END")
                 .arg(table, when));
    }

    QVTask task(const QString &uuid, const QString &projectUuid = QStringLiteral("vorn_box"))
    {
        return storedTask(ObjectsTest::task(uuid, std::nullopt, at(5, 15)), projectUuid);
    }
    QVFolder folder(const QString &uuid, std::optional<QString> parent = std::nullopt)
    {
        QVFolder value = object<QVFolder>(uuid);
        value.parentUuid = parent;
        return save(value);
    }
    template<typename T> T withStatus(T value, QVObjectStatus status)
    {
        value.objectStatus = status;
        return save(value);
    }

    QList<AnalyticsEventType> usageEvents;
    // Filled while the fixture is constructed, so it takes `source` and `changes` as they are by
    // then. The callback holds `this` and must not outlive the test.
    ObjectCommandDependencies services {
        .transactions = std::make_shared<DataTransactionRunner>(source),
        .changes = changes,
        .sendUsageEvent = [this](AnalyticsEventType type) { usageEvents.append(type); },
    };
};
