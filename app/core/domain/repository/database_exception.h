#pragma once

#include "core/common/qv_exception.h"

// The database that the repositories read and write failed. The engine's own error derives from
// it, so that layers above the data layer can tell a database failure from any other.
class DatabaseException : public QVException
{
public:
    using QVException::QVException;
};
