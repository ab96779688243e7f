/*
 * Maps the host part of a widget's URI to a command and runs it between opening and closing the
 * database. The work sits in free coroutines that take the services by value, so a running command
 * does not depend on the handler object still existing. Failures are kept in an exception_ptr and
 * rethrown after the cleanup, because co_await is not allowed inside a catch block.
 */
#include "features/widget/android_uri_handler.h"

#include "core/domain/model/qv_task.h"
#include "features/widget/android_widget_updater.h"

#include <QtCore/QUrlQuery>

namespace {

// Returned by reference so that callers can change the count itself.
int &running()
{
    static int count = 0;
    return count;
}

using Services = AndroidUriHandler::Services;

QCoro::Task<> completeTask(Services services, QString uuid)
{
    // An unknown uuid ends the command here, without redrawing or syncing.
    const std::optional<QVTask> task = co_await services.getTask(uuid);
    if (!task)
        co_return;
    co_await services.toggleCompletion(*task, services.now ? services.now() : QDateTime::currentDateTime());
    // Comes before the sync, so the widgets show the change without waiting for the network.
    co_await services.updater->updateWidgets();
    const bool signedIn = co_await services.isAuthorized();
    if (!signedIn)
        co_return;
    std::exception_ptr failure;
    try {
        co_await services.sync();
    } catch (...) {
        failure = std::current_exception();
    }
    // A widget tap offline still completes the task; the next sync sends it.
    if (failure && !(services.isNetworkFailure && services.isNetworkFailure(failure)))
        std::rethrow_exception(failure);
}

QCoro::Task<> runCommand(Services services, QUrl uri)
{
    const QUrlQuery query(uri);
    const QString command = uri.host();
    if (command == QLatin1String("init")) {
        if (!query.hasQueryItem(QStringLiteral("widgetName")) ||
            !query.hasQueryItem(QStringLiteral("appWidgetId")))
            co_return;
        bool ok = false;
        const int id = query.queryItemValue(QStringLiteral("appWidgetId")).toInt(&ok, 10);
        // An id that is not a decimal number, such as "abc", is ignored.
        if (ok)
            co_await services.updater->updateWidget(id, query.queryItemValue(QStringLiteral("widgetName")));
    } else if (command == QLatin1String("complete_task")) {
        if (query.hasQueryItem(QStringLiteral("uuid")))
            co_await completeTask(services, query.queryItemValue(QStringLiteral("uuid")));
    } else if (command == QLatin1String("update_widgets")) {
        co_await services.updater->updateWidgets();
    }
}

QCoro::Task<> handleUri(Services services, QUrl uri)
{
    if (uri.scheme() != QLatin1String("quorvel"))
        co_return;
    ++running();
    std::exception_ptr failure;
    try {
        co_await services.openDatabase();
        co_await runCommand(services, uri);
    } catch (...) {
        failure = std::current_exception();
    }
    // This handler still counts itself, so 1 means no other is running. The count drops only after
    // the close has finished or failed.
    try {
        // Another handler still working keeps the database open.
        if (running() == 1)
            co_await services.closeDatabase();
    } catch (...) {
        // The command's own failure comes first; one from closing is reported only if the command
        // succeeded.
        if (!failure)
            failure = std::current_exception();
    }
    --running();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

AndroidUriHandler::AndroidUriHandler(Services services)
    : m_services(std::move(services))
{ }

QCoro::Task<> AndroidUriHandler::handle(QUrl uri) const
{
    return handleUri(m_services, std::move(uri));
}

int AndroidUriHandler::runningCount()
{
    return running();
}
