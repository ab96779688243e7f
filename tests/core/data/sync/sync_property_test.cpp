#include "core/data/api/http_client.h"
#include "core/data/repository/cascade_sync_fields.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/usecases/objects/toggle_checklist_usecase.h"
#include "support/sync_fixture.h"

#include <QtCore/QCryptographicHash>

#include <random>

using testing_support::await;

namespace {

// One edit of a task as a device made it: its change date, the device, the title when the edit set
// one, and another field it set with its value as text.
struct Edit
{
    qint64 date = 0;
    int device = 0;
    std::optional<QString> title;
    std::optional<std::pair<QString, QString>> field;
};

// The value of one of the fields an edit can set beside the title, as text.
QString fieldText(const QVTask &task, const QString &field)
{
    if (field == QLatin1String("end_date"))
        return task.endDate ? task.endDate->toString(Qt::ISODate) : QString();
    if (field == QLatin1String("memo"))
        return task.memo.value_or(QString());
    return task.isFavorite ? QStringLiteral("1") : QStringLiteral("0");
}

QString contextsOf(const QStringList &uuids)
{
    QStringList sorted = uuids;
    sorted.sort();
    return sorted.join(QLatin1Char(','));
}

// What a device holds beside tasks, projects and contexts, as comparable text: checklist items,
// events, attachments, and each task's attachment links.
QMap<QString, QString> extrasOf(SyncClient &client)
{
    QMap<QString, QString> result;
    for (const QVChecklist &item : client.all<QVChecklist>())
        result.insert(QStringLiteral("item ") + item.uuid,
                      item.title + QLatin1Char('|') + QString::number(int(item.state)) + QLatin1Char('|') +
                          item.parentUuid.value_or(QString()));
    for (const QVResource &resource : client.all<QVResource>())
        result.insert(QStringLiteral("file ") + resource.uuid, QString::number(int(resource.state)));
    QStringList taskUuids;
    for (const QVTask &task : client.all<QVTask>()) {
        taskUuids.append(task.uuid);
        QStringList linked;
        for (const QVResource &resource : testing_support::await(
                 client.database->getResourcesByParent(*task.internalId, QVObjectType::task)))
            linked.append(resource.uuid);
        if (!linked.isEmpty())
            result.insert(QStringLiteral("links ") + task.uuid, contextsOf(linked));
    }
    for (const QVEvent &event : testing_support::await(client.database->getEventsByObjects(
             taskUuids, { QVEventType::completed, QVEventType::skipped, QVEventType::cancelled })))
        result.insert(QStringLiteral("event ") + event.eventHash(), {});
    return result;
}

} // namespace

// Random edits on two devices of a new account, made through the repositories (with their
// cascades and partial records), some of them while a run of the same device waits for the
// service; the service's clock is off by minutes, a device's corrected clock drifts by seconds,
// work is answered asynchronously and the service fails in a share of the cases, and it refuses
// links to deleted projects and contexts as the real one does. Checklist items, events and
// attachments go along, and a task is edited while its attachment's file goes up. Each case is
// seeded, so a failure repeats. After the closing runs both devices and the service hold the same
// objects, nothing waits for upload, and the newest edit of every task is what all of them show.
class SyncPropertyTest : public SyncTest
{
protected:
    // One quarter (0 to 3) of the QV_SYNC_PROPERTY_CASES cases (200 unless set; 2000 by hand).
    void runQuarter(int quarter);
};

// Four quarters, so that each stays within the time a single test may take under the sanitizers.
TEST_F(SyncPropertyTest, RandomEditsOnTwoDevicesAlwaysConvergeQuarter1)
{
    runQuarter(0);
}

TEST_F(SyncPropertyTest, RandomEditsOnTwoDevicesAlwaysConvergeQuarter2)
{
    runQuarter(1);
}

TEST_F(SyncPropertyTest, RandomEditsOnTwoDevicesAlwaysConvergeQuarter3)
{
    runQuarter(2);
}

TEST_F(SyncPropertyTest, RandomEditsOnTwoDevicesAlwaysConvergeQuarter4)
{
    runQuarter(3);
}

void SyncPropertyTest::runQuarter(int quarter)
{
    using namespace std::chrono_literals;
    const int cases = qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_CASES") > 0
        ? qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_CASES")
        : 200;
    // QV_SYNC_PROPERTY_SEED runs that one case alone (in the first quarter), to repeat a failure.
    const int only = qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_SEED");
    const int firstSeed = only > 0 ? (quarter == 0 ? only : 1) : cases * quarter / 4 + 1;
    const int lastSeed = only > 0 ? (quarter == 0 ? only : 0) : cases * (quarter + 1) / 4;
    constexpr int kSteps = 10;
    server->setRefuseDeadLinks(true);
    for (int seed = firstSeed; seed <= lastSeed; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](qsizetype count) {
            return int(std::uniform_int_distribution<qsizetype>(0, count - 1)(random));
        };
        const QString email = QStringLiteral("case%1@example.org").arg(seed);
        const QString caseToken = server->addAccount(email, kPassword);
        server->setClockOffset(qint64(pick(361)) - 180);
        server->setAsyncWork(pick(4) == 0 ? std::optional<int>(pick(2)) : std::nullopt);
        a = std::make_unique<SyncClient>();
        b = std::make_unique<SyncClient>();
        a->signIn(email, caseToken);
        b->signIn(email, caseToken);
        SyncClient *devices[] = { a.get(), b.get() };
        QHash<QString, QList<Edit>> edits;

        const auto tasks = [](SyncClient &client) {
            return TaskDataRepository(client.database, ServerClock(client.config));
        };
        const auto live = [](const auto &objects) {
            std::decay_t<decltype(objects)> result;
            for (const auto &object : objects) {
                if (object.state == QVObjectState::active && object.uuid.contains(QLatin1Char('-')))
                    result.append(object);
            }
            return result;
        };
        // Every task whose change date moved since `before` was edited by `device`, and so was
        // `target` (whose date may stay within the same second), with what `made` says it set.
        const auto record = [&](int device, const QHash<QString, qint64> &before, const QString &target = {},
                                Edit made = {}) {
            for (const QVTask &task : devices[device]->all<QVTask>()) {
                const qint64 date = task.changedDate.toSecsSinceEpoch();
                if (before.value(task.uuid, -1) == date && task.uuid != target)
                    continue;
                Edit edit = task.uuid == target ? made : Edit {};
                edit.date = date;
                edit.device = device;
                edits[task.uuid].append(edit);
            }
        };
        const auto dates = [](SyncClient &client) {
            QHash<QString, qint64> result;
            for (const QVTask &task : client.all<QVTask>())
                result.insert(task.uuid, task.changedDate.toSecsSinceEpoch());
            return result;
        };
        // A local rename through the repository, as the task screen makes it.
        const auto rename = [&](int device, const QString &title) {
            SyncClient &client = *devices[device];
            const QList<QVTask> candidates = live(client.all<QVTask>());
            if (candidates.isEmpty())
                return;
            QVTask task = candidates[pick(candidates.size())];
            const QHash<QString, qint64> before = dates(client);
            task.title = title;
            cascade_sync_fields::restate(
                task, { QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("title") });
            await(tasks(client).saveTask(task));
            record(device, before, task.uuid, Edit { .title = title });
        };
        const auto runSync = [&](int device) {
            try {
                devices[device]->sync();
            } catch (const std::exception &) {
                // A fault of the service: the next run picks up where this one stopped.
            }
        };

        {
            QVProject first = newProject(QStringLiteral("P0"));
            await(
                ProjectDataRepository(a->database, ServerClock(a->config)).saveProject(first, std::nullopt));
        }
        // Both devices measure the service's clock in their first runs; from then on their own
        // clocks drift by a few seconds either way (well inside the download overlap).
        for (SyncClient *device : devices) {
            device->sync();
            const qint64 diff = await(device->config->serverTimeDiff()).value_or(0);
            await(device->config->setServerTimeDiff(diff + pick(41) - 20));
        }
        for (int step = 0; step < kSteps; ++step) {
            const int device = pick(2);
            SyncClient &client = *devices[device];
            const QList<QVProject> projects = live(client.all<QVProject>());
            const QList<QVTask> liveTasks = live(client.all<QVTask>());
            const QList<QVContext> contexts = live(client.all<QVContext>());
            const QString label = QStringLiteral("%1.%2").arg(seed).arg(step);
            const QHash<QString, qint64> before = dates(client);
            const int action = pick(13);
            if (action == 0 || (action <= 4 && liveTasks.isEmpty())) {
                if (projects.isEmpty())
                    continue;
                QVTask task = newTask(QStringLiteral("T") + label, projects[pick(projects.size())].uuid);
                await(tasks(client).saveTask(task));
                record(device, before, task.uuid, Edit { .title = task.title });
            } else if (action == 1) {
                rename(device, QStringLiteral("renamed ") + label);
            } else if (action <= 4) {
                QVTask task = liveTasks[pick(liveTasks.size())];
                QString field;
                if (action == 2) {
                    task.state = QVObjectState::deleted;
                    field = QStringLiteral("state");
                } else if (action == 3 && !projects.isEmpty()) {
                    task.parentUuid = projects[pick(projects.size())].uuid;
                    field = QStringLiteral("parent");
                } else if (!contexts.isEmpty()) {
                    const QString context = contexts[pick(contexts.size())].uuid;
                    if (!task.contextUuids.removeAll(context))
                        task.contextUuids.append(context);
                    field = QStringLiteral("contexts");
                } else {
                    continue;
                }
                cascade_sync_fields::restate(
                    task, { QStringLiteral("uuid"), QStringLiteral("changed_date"), field });
                await(tasks(client).saveTask(task));
                record(device, before);
            } else if (action == 5) {
                QVProject project = newProject(QStringLiteral("P") + label);
                await(ProjectDataRepository(client.database, ServerClock(client.config))
                          .saveProject(project, std::nullopt));
            } else if (action == 6 && projects.size() > 1) {
                QVProject project = projects[pick(projects.size())];
                project.state = QVObjectState::deleted;
                cascade_sync_fields::restate(
                    project,
                    { QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("state") });
                await(ProjectDataRepository(client.database, ServerClock(client.config))
                          .saveProject(project, std::nullopt));
                record(device, before);
            } else if (action == 7) {
                QVContext context;
                context.uuid = newUuid();
                context.title = QStringLiteral("@") + label;
                context.creationDate = context.changedDate = nextEditTime();
                await(
                    ContextDataRepository(client.database, ServerClock(client.config)).saveContext(context));
            } else if (action == 8 && !contexts.isEmpty()) {
                QVContext context = contexts[pick(contexts.size())];
                context.state = QVObjectState::deleted;
                cascade_sync_fields::restate(
                    context,
                    { QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("state") });
                await(
                    ContextDataRepository(client.database, ServerClock(client.config)).saveContext(context));
                record(device, before);
            } else if (action == 10 && !liveTasks.isEmpty()) {
                // A checklist item added to a task, or one ticked or unticked.
                const QList<QVChecklist> items = live(client.all<QVChecklist>());
                if (!items.isEmpty() && pick(2) == 0) {
                    ObjectCommandDependencies services {
                        std::make_shared<DataTransactionRunner>(client.database), client.changes, {}
                    };
                    await(ToggleChecklistUsecase(services, items[pick(items.size())].uuid).exec());
                } else {
                    QVChecklist item;
                    item.uuid = newUuid();
                    item.title = QStringLiteral("C") + label;
                    item.parentUuid = liveTasks[pick(liveTasks.size())].uuid;
                    item.creationDate = item.changedDate = await(ServerClock(client.config).now());
                    await(ChecklistDataRepository(client.database).saveChecklist(item));
                }
            } else if (action == 11 && !liveTasks.isEmpty()) {
                // An attachment and an event on a task; the run that follows sends the file, and
                // the task is renamed while the file goes up, or the upload link has expired.
                QVTask task = liveTasks[pick(liveTasks.size())];
                const QByteArray content = QByteArray("file ") + label.toUtf8();
                const QString name = QStringLiteral("f%1.txt").arg(label);
                {
                    QFile file(await(client.storage->getFilePath(name)));
                    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(content);
                }
                const QDateTime now = await(ServerClock(client.config).now());
                QVResource resource(
                    QVResourceType::file, now,
                    QString::fromUtf8(
                        QJsonDocument(QJsonObject { { QStringLiteral("fileName"), name },
                                                    { QStringLiteral("originalFileName"), name },
                                                    { QStringLiteral("fileSize"), content.size() } })
                            .toJson(QJsonDocument::Compact)),
                    std::nullopt);
                resource.uuid = QString::fromLatin1(
                    QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
                resource.changedDate = now;
                ResourceDataRepository resources(client.database);
                const qint64 resourceId = await(resources.saveResource(resource));
                await(resources.saveResourceRelation(*task.internalId, QVObjectType::task, resourceId));
                cascade_sync_fields::restate(
                    task,
                    { QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("resources") });
                await(tasks(client).saveTask(task));
                QVEvent event;
                event.objectUuid = task.uuid;
                event.type = QVEventType::skipped;
                // One event per step: a second one on the same occurrence is not something a user can add.
                event.date = QDateTime(QDate(2026, 1, 1).addDays(step), QTime(0, 0));
                await(EventDataRepository(client.database).saveEvent(event));
                record(device, before);
                bool done = false;
                if (pick(3) == 0) {
                    server->failNext(403, "<Error>Request has expired</Error>", 1,
                                     QStringLiteral("/storage/upload/"));
                } else {
                    server->setRequestHook([&](const fake_cloud::RecordedRequest &request) {
                        if (done || !request.path.startsWith(QStringLiteral("/storage/upload/")))
                            return;
                        done = true;
                        rename(device, QStringLiteral("uploading ") + label);
                    });
                }
                runSync(device);
                server->setRequestHook({});
                server->clearFaults();
            } else if (action == 12 && !liveTasks.isEmpty()) {
                // An edit of the fields a list shows beside the title (dates, memo, favourite) of a
                // task the other device holds already, so that its copy is changed, not made.
                QList<QVTask> shared;
                for (const QVTask &candidate : liveTasks) {
                    if (devices[1 - device]->get<QVTask>(candidate.uuid))
                        shared.append(candidate);
                }
                if (shared.isEmpty())
                    continue;
                QVTask task = shared[pick(shared.size())];
                QString field;
                switch (pick(3)) {
                case 0:
                    task.endDate = QDateTime(QDate(2026, 3, 1).addDays(pick(60)), QTime(pick(24), 0));
                    field = QStringLiteral("end_date");
                    break;
                case 1:
                    task.memo = QStringLiteral("memo ") + label;
                    field = QStringLiteral("memo");
                    break;
                default:
                    task.isFavorite = !task.isFavorite;
                    field = QStringLiteral("favorite");
                    break;
                }
                cascade_sync_fields::restate(
                    task, { QStringLiteral("uuid"), QStringLiteral("changed_date"), field });
                await(tasks(client).saveTask(task));
                record(device, before, task.uuid,
                       Edit { .field = std::make_pair(field, fieldText(task, field)) });
            } else if (action == 9) {
                // An edit while the device's own run waits: for the download, between the upload
                // and its answer, or for the server's time.
                static const QString where[] = { QStringLiteral("download"), QStringLiteral("upload"),
                                                 QStringLiteral("poll") };
                const QString when = where[pick(3)];
                bool done = false;
                server->setRequestHook([&](const fake_cloud::RecordedRequest &request) {
                    const bool matches = when == QLatin1String("upload")
                        ? request.method == "POST" && request.path == QStringLiteral("/api/v1/")
                        : when == QLatin1String("download")
                        ? request.path.endsWith(QStringLiteral("delta/")) ||
                            (request.method == "GET" && request.path == QStringLiteral("/api/v1/"))
                        : request.path.contains(QStringLiteral("async_"));
                    if (done || !matches)
                        return;
                    done = true;
                    rename(device, QStringLiteral("during ") + label);
                });
                runSync(device);
                server->setRequestHook({});
            } else {
                // A run, in a share of the cases broken off by the service.
                if (pick(4) == 0) {
                    switch (pick(3)) {
                    case 0:
                        server->failNext(500, {}, 1, QStringLiteral("=/api/v1/"));
                        break;
                    case 1:
                        server->dropNext(1, QStringLiteral("delta/"));
                        break;
                    default:
                        setHttpTransferTimeout(300ms);
                        server->hangNext(1, QStringLiteral("=/api/v1/"));
                        break;
                    }
                }
                runSync(device);
                server->clearFaults();
                setHttpTransferTimeout(120s);
            }
        }
        server->setAsyncWork(std::nullopt);
        for (int round = 0; round < 2; ++round) {
            a->sync();
            b->sync();
        }

        for (SyncClient *client : devices) {
            EXPECT_TRUE(client->unsynced<QVTask>().isEmpty());
            EXPECT_TRUE(client->unsynced<QVProject>().isEmpty());
            EXPECT_TRUE(client->unsynced<QVContext>().isEmpty());
            EXPECT_TRUE(client->unsynced<QVChecklist>().isEmpty());
            EXPECT_TRUE(client->unsynced<QVEvent>().isEmpty());
            EXPECT_TRUE(client->unsynced<QVResource>().isEmpty());
        }
        EXPECT_EQ(extrasOf(*a), extrasOf(*b));
        const auto links = [](SyncClient &client) {
            QMap<QString, QString> result;
            for (const QVTask &task : client.all<QVTask>())
                result.insert(task.uuid, contextsOf(task.contextUuids));
            return result;
        };
        EXPECT_EQ(digest(a->all<QVTask>()), digest(b->all<QVTask>()));
        EXPECT_EQ(digest(a->all<QVTask>()), serverDigest(QStringLiteral("tasks"), email));
        EXPECT_EQ(links(*a), links(*b));
        EXPECT_EQ(digest(a->all<QVProject>()), digest(b->all<QVProject>()));
        EXPECT_EQ(digest(a->all<QVContext>()), digest(b->all<QVContext>()));
        expectSameStoredRows();

        // No edit is lost unless a newer one won: the final version is at least as new as every
        // edit, and when one device alone made the newest edits, its last title and the last value
        // of each other field they set are the ones shown.
        for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
            const std::optional<QVTask> shown = a->get<QVTask>(it.key());
            ASSERT_TRUE(shown);
            qint64 newest = 0;
            for (const Edit &edit : it.value())
                newest = std::max(newest, edit.date);
            EXPECT_GE(shown->changedDate.toSecsSinceEpoch(), newest) << it.key().toStdString();
            if (shown->changedDate.toSecsSinceEpoch() != newest)
                continue;
            QSet<int> authors;
            std::optional<QString> title;
            QHash<QString, QString> fields;
            for (const Edit &edit : it.value()) {
                if (edit.date != newest)
                    continue;
                authors.insert(edit.device);
                if (edit.title)
                    title = edit.title;
                if (edit.field)
                    fields.insert(edit.field->first, edit.field->second);
            }
            if (authors.size() != 1)
                continue;
            if (title)
                EXPECT_EQ(shown->title, *title) << it.key().toStdString();
            for (auto field = fields.cbegin(); field != fields.cend(); ++field)
                EXPECT_EQ(fieldText(*shown, field.key()), field.value())
                    << it.key().toStdString() << ' ' << field.key().toStdString();
        }
        if (HasFailure())
            break;
    }
}
