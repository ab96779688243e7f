#pragma once

#include <QtCore/QString>

// Checks a downloaded installer before anything starts it: on Windows its code signature and the
// signer's name against the configured one. An installer that does not verify is never started.
class InstallerVerifier
{
public:
    virtual ~InstallerVerifier() = default;
    virtual bool verify(const QString &path) = 0;
};
