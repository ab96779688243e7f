#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class FileStorage;

// Copies a stored attachment to a path the user chose. The copy runs off the UI thread and is
// written atomically: the destination is replaced only by a complete copy.
class SaveFileLocallyUseCase
{
public:
    explicit SaveFileLocallyUseCase(std::shared_ptr<FileStorage> storage);

    // Fails with StoredFileNotFoundException when the store does not hold the file (or refuses its
    // name), and with SaveFileLocallyException when the copy cannot be written.
    QCoro::Task<> call(QString originalFileName, QString newFilePath) const;

private:
    std::shared_ptr<FileStorage> m_storage;
};

class SaveFileLocallyException : public QVException
{
public:
    using QVException::QVException;
};
