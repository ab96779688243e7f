/*
 * Exports a stored attachment to a given path. The use case checks that the store has the file,
 * resolves its path and hands the blocking copy to a worker thread. The copy reports failure as
 * text, which is turned into an exception once the coroutine has resumed.
 */
#include "features/shared/files/save_file_locally_use_case.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/file_storage/file_storage_exceptions.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <qcoro/qcorofuture.h>

namespace {

// An empty text on success, else the reason.
QString copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    // QSaveFile writes to a temporary file until commit, so each early return below leaves an
    // existing destination as it was.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    QByteArray chunk;
    // Reads up to 1 MiB at a time, so memory use does not grow with the file. An empty chunk means
    // either the end or a read error, which is why the source's error is checked before the
    // commit.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            return target.errorString();
    }
    if (source.error() != QFileDevice::NoError)
        return source.errorString();
    return target.commit() ? QString() : target.errorString();
}

} // namespace

SaveFileLocallyUseCase::SaveFileLocallyUseCase(std::shared_ptr<FileStorage> storage)
    : m_storage(std::move(storage))
{ }

QCoro::Task<> SaveFileLocallyUseCase::call(QString originalFileName, QString newFilePath) const
{
    // A local copy keeps the store alive across the waits, even if the use case is destroyed
    // meanwhile.
    const std::shared_ptr<FileStorage> storage = m_storage;
    if (!co_await storage->fileExists(originalFileName))
        throw StoredFileNotFoundException(QStringLiteral("The file %1 is not stored").arg(originalFileName));
    const QString from = co_await storage->getFilePath(originalFileName);
    const QString failure = co_await QtConcurrent::run(copyFile, from, newFilePath);
    if (!failure.isEmpty())
        throw SaveFileLocallyException(QStringLiteral("Cannot save %1: %2").arg(newFilePath, failure));
}
