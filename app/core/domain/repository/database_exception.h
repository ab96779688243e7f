#pragma once

#include "core/common/qv_exception.h"

// The database that the repositories read and write failed. The engine's own error derives from
// it, so that layers above the data layer can tell a database failure from any other.
class DatabaseException : public QVException
{
public:
    // What failed, in the terms the user can act on.
    enum class Failure {
        damaged, // the file is not a database, or parts of it cannot be read
        cannotOpen,
        readOnly, // the file or its folder may not be written
        full, // the disk (or the database's size limit) has no room for the change
        other
    };

    using QVException::QVException;

    virtual Failure failure() const noexcept { return Failure::other; }
    // A failure that leaves everything stored as it was and readable: the program can go on, and
    // what the user was saving can be saved again later.
    bool leavesDataReadable() const noexcept
    {
        return failure() == Failure::readOnly || failure() == Failure::full;
    }
};
