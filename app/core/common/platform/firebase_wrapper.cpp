#include "core/common/platform/firebase_wrapper.h"

#include <QtCore/QDebug>

QCoro::Task<> FirebaseWrapper::init()
{
    co_return;
}

QCoro::Task<> FirebaseWrapper::setUser(QString userId)
{
    Q_UNUSED(userId);
    co_return;
}

void FirebaseWrapper::sendFatalError(const QString &error, const QString &stackTrace) const
{
    // Unquoted, so that line breaks print as such and not as escapes.
    qDebug().noquote() << error;
    qDebug().noquote() << stackTrace;
}
