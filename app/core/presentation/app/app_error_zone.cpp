/*
 * Gathers errors that no caller handled into one coroutine, which logs them, passes them to the
 * installed reporter and then may open the database dialog. The reporter, the dialog and the shown
 * flag sit in one process-wide state that the setters fill; without a reporter or dialog an error
 * is only logged. Detached tasks are wrapped so that whatever they throw takes the same path.
 */
#include "core/presentation/app/app_error_zone.h"

#include "core/domain/repository/database_exception.h"

#include <QtCore/QLoggingCategory>

#include <cxxabi.h>
#include <typeinfo>

namespace {

Q_LOGGING_CATEGORY(lcErrorZone, "qv.error")

struct ZoneState
{
    AppErrorZone::Reporter reporter;
    AppErrorZone::DatabaseErrorDialog databaseErrorDialog;
    bool applicationShown = false;
};

ZoneState &zone()
{
    static ZoneState state;
    return state;
}

QString typeName(const std::type_info &type)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    // The demangler allocates its result with malloc, so it is released with free, after the name
    // was copied; freeing null after a failure does nothing.
    std::free(demangled);
    return name;
}

QCoro::Task<> runGuarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        AppErrorZone::report(std::current_exception());
    }
}

} // namespace

void AppErrorZone::report(std::exception_ptr error)
{
    // A QCoro task starts at once and runs on when its handle is dropped, so this returns at the
    // handler's first real wait.
    auto task = handle(std::move(error));
    Q_UNUSED(task);
}

QCoro::Task<> AppErrorZone::handle(std::exception_ptr error)
{
    const auto [message, where] = describe(error);
    qCWarning(lcErrorZone, "Uncaught error (%s): %s", qPrintable(where), qPrintable(message));
    if (zone().reporter) {
        try {
            co_await zone().reporter(message, where);
        } catch (const std::exception &reportError) {
            // A failing reporter is only logged: handing its error to `report` would call the same
            // reporter again.
            qCWarning(lcErrorZone, "The error could not be reported: %s", reportError.what());
        }
    }
    // Read after the wait, so an application shown while the report was being sent still gets the
    // dialog.
    if (isDatabaseError(error) && zone().applicationShown && zone().databaseErrorDialog)
        zone().databaseErrorDialog(error);
}

void AppErrorZone::setReporter(Reporter reporter)
{
    zone().reporter = std::move(reporter);
}

void AppErrorZone::setDatabaseErrorDialog(DatabaseErrorDialog dialog)
{
    zone().databaseErrorDialog = std::move(dialog);
}

void AppErrorZone::setApplicationShown(bool shown)
{
    zone().applicationShown = shown;
}

void AppErrorZone::runDetached(QCoro::Task<> task)
{
    auto guarded = runGuarded(std::move(task));
    Q_UNUSED(guarded);
}

std::pair<QString, QString> AppErrorZone::describe(std::exception_ptr error)
{
    if (!error)
        return { QStringLiteral("no error"), QString() };
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // `typeid` on the reference gives the thrown type, not the caught one:
        // std::runtime_error("x") yields "x" and "std::runtime_error".
        return { QString::fromUtf8(e.what()), typeName(typeid(e)) };
    } catch (...) {
        return { QStringLiteral("unknown error"), QString() };
    }
}

bool AppErrorZone::isDatabaseError(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseException &) {
        return true;
    } catch (...) {
        return false;
    }
}
