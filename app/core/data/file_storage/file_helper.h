#pragma once

#include "core/domain/file_storage/platform_file_data.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The content digest that identifies an attachment.
class FileHelper
{
public:
    // The SHA-256 digest of the bytes of the file at `file.path` as 64 lower-case hex digits,
    // read as a stream on a worker thread; none when there is no path or no file there. A read
    // error fails the call with `FileStorageException`.
    static QCoro::Task<std::optional<QString>> calculateSha256(PlatformFileData file);

private:
    FileHelper() = delete;
};
