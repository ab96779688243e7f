/*
 * Defers an error report with a zero timer; the lambda's copy keeps the exception alive until
 * then.
 */
#include "features/auth/deferred_error_report.h"

#include "core/presentation/app/app_error_zone.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

void reportOnNextTurn(std::exception_ptr error)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [error] { AppErrorZone::report(error); });
}
