#pragma once

#include "core/common/qv_exception.h"

// The server-corrected now was asked for before the repository looked up its sync configuration.
class NowCorrectorNotInitializedException : public QVException
{
public:
    NowCorrectorNotInitializedException()
        : QVException(
              QStringLiteral("NowCorrector mixin must be initialized by calling \"initNowCorrector\"!"))
    { }
};

// A value that a save needs is missing (an active task without project).
class MissingValueException : public QVException
{
public:
    using QVException::QVException;
};
