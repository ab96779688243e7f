#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/sync/server_clock.h"

// A value that a save needs is missing (an active task without project).
class MissingValueException : public QVException
{
public:
    using QVException::QVException;
};
