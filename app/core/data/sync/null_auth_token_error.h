#pragma once

#include "core/common/qv_exception.h"

// A request that needs the token was about to be sent while the sync configuration holds none.
class NullAuthTokenError : public QVException
{
public:
    NullAuthTokenError()
        : QVException(QStringLiteral("Auth token must be present in the sync config!"))
    { }
};
