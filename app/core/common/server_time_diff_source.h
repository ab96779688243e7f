#pragma once

#include <QtCore/QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

// Reads the stored difference between the server's clock and the local clock ("ServerTimeDiff",
// server time minus local time in whole seconds). The sync configuration implements it.
class ServerTimeDiffSource
{
public:
    virtual ~ServerTimeDiffSource() = default;

    // None when nothing is stored; a failing read throws.
    virtual QCoro::Task<std::optional<qint64>> serverTimeDiff() = 0;
};
