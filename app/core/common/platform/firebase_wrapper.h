#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// The crash-report facade. The desktop build sends no crash reports: initialisation and user
// identification do nothing, and a fatal error is only printed to the debug console.
class FirebaseWrapper
{
public:
    QCoro::Task<> init();
    QCoro::Task<> setUser(QString userId);
    void sendFatalError(const QString &error, const QString &stackTrace) const;
};
