#pragma once

#include "core/common/qv_exception.h"

// The credential store refused or failed an operation. Messages name the key, never the value.
class SecureStorageException : public QVException
{
public:
    using QVException::QVException;
};

// No credential store is available on this system (no keyring service running).
class SecureStorageUnavailableException : public SecureStorageException
{
public:
    using SecureStorageException::SecureStorageException;
};

// The credential store denied access to the entry.
class SecureStorageAccessDeniedException : public SecureStorageException
{
public:
    using SecureStorageException::SecureStorageException;
};
