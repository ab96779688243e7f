#pragma once

#include <QtCore/QString>

// Starts a verified installer. False when it could not be started.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;
    virtual bool launch(const QString &path) = 0;
};
