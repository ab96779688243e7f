#pragma once

#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/files/resource_containers.h"
#include "internal/service_locator.h"
#include "support/files_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotimer.h>

// Attachments of the three kinds in a fresh database and store, and the app-wide cloud file
// actions over a download the test drives (or finishes at once).
class FileScreensTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // GStreamer without its plugins fails while it makes a player; the tests play nothing, so
        // the FFmpeg back end that comes with Qt stands in.
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        CloudFileTransfer transfer;
        transfer.downloadFile = [this](QString name, std::function<void(double)> progress) -> QCoro::Task<> {
            downloads.append(name);
            while (holdDownloads)
                co_await QCoro::sleepFor(std::chrono::milliseconds(2));
            if (failDownloads)
                throw QVException(QStringLiteral("no link"));
            progress(1.0);
            QFile file(co_await storage->getFilePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(serverFiles.value(name, "downloaded"));
        };
        transfer.getPublicFileUrl = [](QString name) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("https://files.example.org/") + name;
        };
        cloud = std::make_shared<CloudActionsBloc>(transfer, nullptr, storage);
    }
    void TearDown() override
    {
        cloud.reset();
        FilesTest::TearDown();
    }

    // Imports a file of a kind (a folder: into it), optionally created `daysAgo` days before now.
    QVResource attach(const QString &name, const QByteArray &content, AttachedFileType type,
                      std::optional<QString> folder = std::nullopt, int daysAgo = 0)
    {
        SaveFilesUsecase useCase(importServices());
        useCase.files = { sourceFile(name, content) };
        useCase.fileType = type;
        useCase.fileFolderUuid = folder;
        testing_support::await(useCase.exec());
        QVResource record = *resource(sha256(content));
        if (daysAgo) {
            record.creationDate = record.creationDate.addDays(-daysAgo);
            record.changedDate = record.changedDate.addDays(-daysAgo);
            record = save(record);
        }
        return record;
    }
    // The stored copy leaves the device (only the server has it).
    void removeLocally(const QVResource &record)
    {
        QFile::remove(QDir(storePath()).filePath(QVFileResource(record).originalFileName()));
    }
    ResourceFileContainer container(const QVResource &record)
    {
        return testing_support::await(ResourceContainers::build(storage, record));
    }
    static QString storedName(const QVResource &record) { return QVFileResource(record).originalFileName(); }
    QVResource synced(QVResource record)
    {
        record.isSynced = true;
        return save(record);
    }

    std::shared_ptr<CloudActionsBloc> cloud;
    QStringList downloads;
    QHash<QString, QByteArray> serverFiles;
    bool holdDownloads = false;
    bool failDownloads = false;
};
