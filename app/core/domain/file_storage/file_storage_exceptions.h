#pragma once

#include "core/common/qv_exception.h"

// A file operation of the attachment store failed (no permission, disk full, ...). The message
// names the file and the system's reason.
class FileStorageException : public QVException
{
public:
    using QVException::QVException;
};

// The file asked for is not in the attachment store.
class StoredFileNotFoundException : public FileStorageException
{
public:
    using FileStorageException::FileStorageException;
};

// A stored name that could reach outside the attachment store ("..", a path, an absolute name,
// NUL, ...) or that resolves outside it. Such a name is handled as a missing file: nothing is
// read, written, renamed or deleted for it.
class UnsafeFileNameException : public StoredFileNotFoundException
{
public:
    using StoredFileNotFoundException::StoredFileNotFoundException;
};

// Writing a file failed, and removing the partial file failed too. `originalError` is the
// failure of the write.
class PartialFileCleanupException : public FileStorageException
{
public:
    PartialFileCleanupException(QString message, std::exception_ptr originalError)
        : FileStorageException(std::move(message))
        , m_originalError(std::move(originalError))
    { }

    std::exception_ptr originalError() const { return m_originalError; }

private:
    std::exception_ptr m_originalError;
};
