/*
 * Digests a file's content on a worker thread, one block at a time, so that memory use stays at
 * one block however large the file is.
 */
#include "core/data/file_storage/file_helper.h"

#include "core/common/run_off_thread.h"
#include "core/data/file_storage/sha256.h"
#include "core/domain/file_storage/file_storage_exceptions.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {
constexpr qint64 blockSize = 1024 * 1024;
}

QCoro::Task<std::optional<QString>> FileHelper::calculateSha256(PlatformFileData file)
{
    if (!file.path)
        co_return std::nullopt;
    co_return co_await runOffThread([path = *file.path]() -> std::optional<QString> {
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw FileStorageException(QStringLiteral("Cannot read %1: %2").arg(path, source.errorString()));
        Sha256 hash;
        QByteArray block(blockSize, Qt::Uninitialized);
        qint64 length = 0;
        while ((length = source.read(block.data(), blockSize)) > 0)
            hash.add(block.constData(), length);
        // A read answers 0 at the end and a negative length on an error; both end the loop, so
        // they are told apart here. An empty file gets the digest of no bytes.
        if (length < 0)
            throw FileStorageException(QStringLiteral("Cannot read %1: %2").arg(path, source.errorString()));
        return hash.hex();
    });
}
