/*
 * Gives repository tests their common ground: a real database file, a known time, a known sync
 * configuration, and short ways to put objects in and take them out. Builders such as task() and
 * project() only fill objects in memory; stored() writes one through the data source and hands it
 * back with its row id, and read() fetches it by uuid. rows(), scalar() and exec() run plain SQL
 * instead. The clock and the service locator are shared by the whole process, so SetUp and
 * TearDown have to stay in step.
 */
#pragma once

#include "core/common/clock.h"
#include "core/data/database/sql_generator.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "internal/service_locator.h"
#include "support/test_support.h"

#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <memory>

// A fresh database with its system objects, the clock fixed at 12:00 on 5 March 2024, a sync
// configuration whose server runs 30 seconds ahead, and helpers that store objects as they are
// (without the repositories' stamp).
class RepositoryTest : public ::testing::Test
{
protected:
    // Days count within March 2024 and the time is local: at(5, 12) is noon on the 5th.
    static QDateTime at(int day, int hour = 0, int minute = 0)
    {
        return { QDate(2024, 3, day), QTime(hour, minute) };
    }
    static QDateTime now() { return at(5, 12); }
    // The 30 must equal the difference given to setServerTimeDiff in SetUp; the result is
    // 12:00:30.
    static QDateTime correctedNow() { return now().addSecs(30); }

    void SetUp() override
    {
        testing_support::await(source->init());
        Clock::setFixed(now());
        const auto config = std::make_shared<QVUnsecureSyncConfig>(source);
        testing_support::await(config->setServerTimeDiff(30));
        ServiceLocator::instance().registerSingleton<SyncConfig>(config);
    }
    void TearDown() override
    {
        ServiceLocator::instance().unregister<SyncConfig>();
        Clock::reset();
    }

    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
    {
        return testing_support::await(source->executor().rawQuery({ sql, values }));
    }
    // The map is sorted by key, so with several columns this is the value of the alphabetically
    // first column, not of the first one selected. Without a row the result is an invalid
    // QVariant.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const QList<QVariantMap> result = rows(sql, values);
        return result.isEmpty() ? QVariant() : result.first().first();
    }
    void exec(const QString &sql, const QVariantList &values = {})
    {
        testing_support::await(source->executor().execute({ sql, values }));
    }

    // Works on a copy and marks it synchronised whatever the caller had set. The caller's own
    // object gets no row id, so a test that needs the id must keep the returned one.
    template<typename T> T stored(T object)
    {
        object.isSynced = true;
        object.internalId = testing_support::await(source->saveObject(object));
        return object;
    }
    template<typename T> T read(const QString &uuid)
    {
        const std::optional<T> object = testing_support::await(source->getObject<T>(uuid));
        if (!object)
            throw std::runtime_error("missing object");
        return *object;
    }

    // The title equals the uuid, so title breadcrumbs and uuid breadcrumbs can be compared with
    // the same names.
    template<typename T> static T named(const QString &uuid, std::optional<QString> parent = std::nullopt)
    {
        T object;
        object.uuid = uuid;
        object.title = uuid;
        object.parentUuid = std::move(parent);
        object.changedDate = at(1);
        object.creationDate = at(1);
        return object;
    }
    static QVTask task(const QString &uuid, const QString &project,
                       QVObjectState state = QVObjectState::active,
                       QVObjectStatus status = QVObjectStatus::defaultStatus)
    {
        QVTask task = named<QVTask>(uuid, project);
        task.state = state;
        task.objectStatus = status;
        return task;
    }
    static QVProject project(const QString &uuid, std::optional<QString> folder = std::nullopt,
                             QVObjectStatus status = QVObjectStatus::defaultStatus)
    {
        QVProject project = named<QVProject>(uuid, std::move(folder));
        project.objectStatus = status;
        return project;
    }
    static QVFolder folder(const QString &uuid, std::optional<QString> parent = std::nullopt,
                           QVObjectStatus status = QVObjectStatus::defaultStatus)
    {
        QVFolder folder = named<QVFolder>(uuid, std::move(parent));
        folder.objectStatus = status;
        return folder;
    }

    static QStringList names(const SyncFields &fields)
    {
        QStringList result;
        for (const QString &name : fields)
            result.append(name);
        return result;
    }

    // Must stay declared before source, whose path comes from this folder. Members are destroyed
    // in reverse, so the fixture lets go of source before the folder goes.
    testing_support::TempFolder tempFolder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(tempFolder.filePath(QStringLiteral("quorvel_2.db")));
};
