#include "core/data/file_storage/file_helper.h"

#include "core/data/file_storage/run_off_thread.h"
#include "core/domain/file_storage/file_storage_exceptions.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

QCoro::Task<std::optional<QString>> FileHelper::calculateSha256(PlatformFileData file)
{
    if (!file.path)
        co_return std::nullopt;
    co_return co_await runOffThread([path = *file.path]() -> std::optional<QString> {
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        QFile source(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!source.open(QIODevice::ReadOnly) || !hash.addData(&source) ||
            source.error() != QFileDevice::NoError)
            throw FileStorageException(QStringLiteral("Cannot read %1: %2").arg(path, source.errorString()));
        return QString::fromLatin1(hash.result().toHex());
    });
}
