#include "core/data/sync/sync_exceptions.h"
#include "core/domain/file_storage/file_storage.h"
#include "support/sync_fixture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>

using testing_support::await;

namespace {

QString metaData(const QString &name, qint64 size)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("fileName"), name },
                                                         { QStringLiteral("originalFileName"), name },
                                                         { QStringLiteral("fileSize"), size } })
                                 .toJson(QJsonDocument::Compact));
}

// Stores the file in the device's attachment store and an attachment naming it.
QVResource attach(SyncClient &client, const QString &name, const QByteArray &content, QDateTime changed,
                  std::optional<QString> fileFolder = std::nullopt)
{
    QFile file(await(client.storage->getFilePath(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QVResource resource(QVResourceType::file, changed, metaData(name, content.size()), std::move(fileFolder));
    resource.uuid =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    resource.changedDate = changed;
    resource.internalId = client.save(resource);
    return resource;
}

QByteArray storedBytes(SyncClient &client, const QString &name)
{
    QFile file(await(client.storage->getFilePath(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A device uploads an attachment of a task (the service renames the file), the other device
// receives the attachment linked to the task and downloads the file under the new name.
TEST_F(SyncTest, AnAttachmentUploadedByOneDeviceIsDownloadedByTheOther)
{
    QList<FileUploadEvent> progress;
    a->manager->listenUploadProgress([&progress](FileUploadEvent event) { progress.append(event); });

    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    const QVTask task = newTask(QStringLiteral("Read contract"), project.uuid);
    const qint64 taskId = a->save(task);
    const QByteArray content = QByteArray("contract text ").repeated(20000);
    const QVResource resource = attach(*a, QStringLiteral("contract v2.txt"), content, nextEditTime());
    await(a->database->saveResourceRelation(taskId, QVObjectType::task, *resource.internalId));

    a->sync();
    const QString storedName = QVFileResource(*a->get<QVResource>(resource.uuid)).originalFileName();
    EXPECT_TRUE(storedName.endsWith(QStringLiteral("@contract v2.txt")));
    EXPECT_TRUE(a->get<QVResource>(resource.uuid)->isSynced);
    EXPECT_EQ(storedBytes(*a, storedName), content);
    EXPECT_EQ(server->file(kEmail, storedName), content);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().fileName, QStringLiteral("contract v2.txt"));
    EXPECT_DOUBLE_EQ(progress.last().progress, 1.0);
    EXPECT_TRUE(await(a->config->uploadedFileNames()).contains(storedName));

    b->sync();
    const std::optional<QVTask> received = b->get<QVTask>(task.uuid);
    ASSERT_TRUE(received);
    const QList<QVResource> linked =
        await(b->database->getResourcesByParent(*received->internalId, QVObjectType::task));
    ASSERT_EQ(linked.size(), 1);
    EXPECT_EQ(QVFileResource(linked.first()).originalFileName(), storedName);

    // An expired link stores nothing and fails; a fresh one works.
    server->failNext(403, "<Error>Request has expired</Error>", 1, QStringLiteral("/storage/download/"));
    EXPECT_THROW(await(b->manager->downloadFile(storedName, {})), FileDownloadException);
    EXPECT_FALSE(await(b->storage->fileExists(storedName)));
    QList<double> fractions;
    await(
        b->manager->downloadFile(storedName, [&fractions](double fraction) { fractions.append(fraction); }));
    EXPECT_EQ(storedBytes(*b, storedName), content);
    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);

    // A name the service does not know gets no link: a failure, not a silent success.
    EXPECT_THROW(await(b->manager->downloadFile(QStringLiteral("missing.txt"), {})), FileDownloadException);
    EXPECT_EQ(await(b->manager->getPublicFileUrl(QStringLiteral("missing.txt"))), std::nullopt);
    EXPECT_TRUE(await(b->manager->getPublicFileUrl(storedName)).has_value());
}

// An expired upload link leaves the attachment unsynchronised for the next run; an attachment of
// a new attachment folder waits until the folder went up with the body of the same run.
TEST_F(SyncTest, AttachmentsThatCouldNotGoUpAreSentByALaterPass)
{
    const QVResource first = attach(*a, QStringLiteral("a.txt"), "first", nextEditTime());
    server->failNext(403, "<Error>Request has expired</Error>", 1, QStringLiteral("/storage/upload/"));
    a->sync();
    EXPECT_FALSE(a->get<QVResource>(first.uuid)->isSynced);
    a->sync();
    EXPECT_TRUE(a->get<QVResource>(first.uuid)->isSynced);

    QVFileFolder folder;
    folder.uuid = newUuid();
    folder.title = QStringLiteral("Scans");
    folder.creationDate = folder.changedDate = nextEditTime();
    a->save(folder);
    const QVResource second = attach(*a, QStringLiteral("b.txt"), "second", nextEditTime(), folder.uuid);
    a->sync();
    EXPECT_TRUE(a->get<QVFileFolder>(folder.uuid)->isSynced);
    EXPECT_TRUE(a->get<QVResource>(second.uuid)->isSynced);
    EXPECT_TRUE(a->internalErrors.isEmpty()) << a->internalErrors.join(QLatin1Char('\n')).toStdString();

    b->sync();
    EXPECT_EQ(b->get<QVResource>(second.uuid)->fileFolderUuid, folder.uuid);
    await(b->manager->downloadFile(QVFileResource(*b->get<QVResource>(second.uuid)).originalFileName(), {}));
}

// An attachment deleted or renamed while its file is being uploaded keeps that change: the upload
// contributes only the stored name, and the change goes to the service with the next run.
TEST_F(SyncTest, AnAttachmentChangedDuringItsUploadKeepsTheChange)
{
    struct Case
    {
        const char *name;
        std::function<void(QVResource &)> change;
        QVObjectState state;
        QString fileName;
    };
    const QList<Case> cases = {
        { "deleted", [](QVResource &r) { r.state = QVObjectState::deleted; }, QVObjectState::deleted,
          QStringLiteral("notes.txt") },
        { "renamed",
          [](QVResource &r) {
              QJsonObject meta = QJsonDocument::fromJson(r.metaData.toUtf8()).object();
              meta.insert(QStringLiteral("fileName"), QStringLiteral("minutes.txt"));
              r.metaData = QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
          },
          QVObjectState::active, QStringLiteral("minutes.txt") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVResource resource =
            attach(*a, QStringLiteral("notes.txt"), QByteArray("notes ") + c.name, nextEditTime());
        bool changed = false;
        server->setRequestHook([&](const fake_cloud::RecordedRequest &request) {
            if (changed || !request.path.startsWith(QStringLiteral("/storage/upload/")))
                return;
            changed = true;
            QVResource during = *a->get<QVResource>(resource.uuid);
            c.change(during);
            during.changedDate = nextEditTime();
            during.isSynced = false;
            a->save(during);
        });
        a->sync();
        server->setRequestHook({});
        ASSERT_TRUE(changed);
        a->sync();

        const QVResource stored = *a->get<QVResource>(resource.uuid);
        EXPECT_EQ(stored.state, c.state);
        EXPECT_EQ(QVFileResource(stored).fileName(), c.fileName);
        EXPECT_TRUE(stored.isSynced);
        const std::optional<QJsonObject> onServer =
            server->record(kEmail, QStringLiteral("resources"), resource.uuid);
        ASSERT_TRUE(onServer);
        EXPECT_EQ(onServer->value(QStringLiteral("state")).toInt(), int(c.state));
    }
}

// Links from the service lead only to https (or loopback http where allowed): a "file:" link
// neither overwrites nor reads a local file.
TEST_F(SyncTest, AFileLinkThatIsNotHttpsIsRefused)
{
    testing_support::TempFolder elsewhere;
    const QString victim = elsewhere.path() + QStringLiteral("/victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched");
    }
    server->setFileLinkOverride(QUrl::fromLocalFile(victim).toString());

    const QVResource resource = attach(*a, QStringLiteral("upload.txt"), "overwrite attempt", nextEditTime());
    a->sync();
    EXPECT_FALSE(a->get<QVResource>(resource.uuid)->isSynced);
    EXPECT_EQ(a->internalErrors.size(), 1);

    EXPECT_THROW(await(a->manager->downloadFile(QStringLiteral("victim.txt"), {})), UnsafeFileLinkException);
    EXPECT_FALSE(await(a->storage->fileExists(QStringLiteral("victim.txt"))));

    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("untouched"));
    server->setFileLinkOverride(std::nullopt);
}

// An upload link whose name would lead out of the store: the file and the attachment keep their
// name, nothing is marked as sent, and the failure is reported; the next run uploads it again.
TEST_F(SyncTest, AnUploadLinkNameLeadingOutOfTheStoreKeepsTheAttachmentAsItWas)
{
    const QVResource resource = attach(*a, QStringLiteral("upload.txt"), "content", nextEditTime());
    const QString storedName = QVFileResource(resource).originalFileName();
    server->setUploadLinkName(QStringLiteral("../../escaped.txt"));
    try {
        a->sync();
    } catch (const std::exception &) { }
    server->setUploadLinkName(std::nullopt);

    const QVResource kept = *a->get<QVResource>(resource.uuid);
    EXPECT_EQ(QVFileResource(kept).originalFileName(), storedName);
    EXPECT_FALSE(kept.isSynced);
    EXPECT_EQ(storedBytes(*a, storedName), QByteArray("content"));
    EXPECT_FALSE(a->internalErrors.isEmpty());
    EXPECT_FALSE(server->record(kEmail, QStringLiteral("resources"), resource.uuid));

    a->sync();
    EXPECT_TRUE(a->get<QVResource>(resource.uuid)->isSynced);
}
