/*
 * Extends the list database fixture with an attachment store on disk and the services that work on
 * it. importServices() and filesServices() hand out the same storage, transaction runner and
 * change objects, so effects of an import are visible to the attachment code. Tests create input
 * with sourceFile(), run a use case, then inspect the store folder or query the database directly.
 */
#pragma once

#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_resource.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/files/files_dependencies.h"
#include "lists_database_fixture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

// A fresh database and an attachment store in a temporary folder, with the file import and the
// attachment use cases wired to them.
class FilesTest : public ListsDatabaseTest
{
protected:
    void SetUp() override { ListsDatabaseTest::SetUp(); }

    FileImportDependencies importServices()
    {
        return FileImportDependencies {
            .storage = storage,
            .transactions = transactions,
            .changes = changes,
            .queue = importQueue,
            .onProgress = [this](const FileImportProgress &progress) { progressReports.append(progress); },
            .settings = settings,
        };
    }
    FilesDependencies filesServices() { return { storage, transactions, changes }; }

    // A source file outside the store.
    PlatformFileData sourceFile(const QString &name, const QByteArray &content)
    {
        QDir(sources.path()).mkpath(QStringLiteral("in"));
        static int counter = 0;
        const QString dir = sources.filePath(QStringLiteral("in/%1").arg(++counter));
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Flushes the content to disk before anyone reads the path.
        file.close();
        PlatformFileData data;
        data.fileName = name;
        data.path = path;
        data.fileSize = content.size();
        return data;
    }
    QString storePath() const { return appFolder.filePath(QStringLiteral("storage")); }
    QStringList storedFiles() const { return QDir(storePath()).entryList(QDir::Files, QDir::Name); }
    QByteArray storedContent(const QString &name) const
    {
        QFile file(QDir(storePath()).filePath(name));
        // A missing file and an empty one both read as empty; storedFiles() tells them apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString sha256(const QByteArray &content)
    {
        return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    }
    std::optional<QVResource> resource(const QString &uuid) { return stored<QVResource>(uuid); }
    QVFileFolder fileFolder(const QString &uuid, std::optional<QString> parent = std::nullopt,
                            QVFileFolderType type = QVFileFolderType::file)
    {
        QVFileFolder value = object<QVFileFolder>(uuid);
        value.parentUuid = parent;
        value.type = type;
        return save(value);
    }
    qint64 linkCount(qint64 resourceId)
    {
        // COUNT(*) yields one row even with no links, so first() has something to read.
        return testing_support::await(
                   source->executor().rawQuery(
                       { QStringLiteral("SELECT COUNT(*) AS n FROM Resources_Objects WHERE resource_id = ?"),
                         { resourceId } }))
            .first()
            .value(QStringLiteral("n"))
            .toLongLong();
    }

    void exec(const QString &sql) { testing_support::await(source->executor().execute({ sql, {} })); }
    QList<QVariantMap> rows(const QString &sql)
    {
        return testing_support::await(source->executor().rawQuery({ sql, {} }));
    }
    QVariant scalar(const QString &sql)
    {
        const QList<QVariantMap> result = rows(sql);
        // QVariantMap is sorted by key, so with several columns this takes the alphabetically
        // first name, not the first one selected.
        return result.isEmpty() ? QVariant() : result.first().first();
    }
    // Makes every update of `table` matching `when` fail, as a full disk or a broken row would.
    void failWrites(const QString &table, const QString &when)
    {
        // Only updates are hit; inserts and deletes still pass. The trigger is named after the
        // table, so planting a second one on the same table fails.
        exec(QStringLiteral("CREATE TRIGGER \"fail_%1\" BEFORE UPDATE ON \"%1\" WHEN %2 "
                            "BEGIN SELECT RAISE(ABORT, 'planted failure'); END")
                 .arg(table, when));
    }

    testing_support::TempFolder appFolder;
    testing_support::TempFolder sources;
    // Member initializers run before SetUp(), so this takes source as the base class constructor
    // left it.
    std::shared_ptr<DataTransactionRunner> transactions = std::make_shared<DataTransactionRunner>(source);
    // Needs appFolder to be declared earlier, since members are built in declaration order; the
    // folder also outlives this member on teardown.
    std::shared_ptr<LocalFileStorage> storage = std::make_shared<LocalFileStorage>(appFolder.path());
    std::shared_ptr<FileImportQueue> importQueue = std::make_shared<FileImportQueue>();
    QList<FileImportProgress> progressReports;
};
