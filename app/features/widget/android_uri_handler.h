#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AndroidWidgetUpdater;
class QVTask;

// Runs one command a home-screen widget sent ("quorvel://init", "complete_task", "update_widgets")
// with the database opened for it. Handlers may overlap: a process-wide counter tracks the running
// ones, and only the last one still running closes the database.
class AndroidUriHandler
{
public:
    struct Services
    {
        std::function<QCoro::Task<>()> openDatabase;
        std::function<QCoro::Task<>()> closeDatabase;
        std::function<QCoro::Task<std::optional<QVTask>>(QString uuid)> getTask;
        // Completes an open task or reopens a completed one, as of `when`.
        std::function<QCoro::Task<>(QVTask task, QDateTime when)> toggleCompletion;
        std::function<QCoro::Task<bool>()> isAuthorized;
        std::function<QCoro::Task<>()> sync;
        // Whether a failure of the synchronisation is the network's (it is then ignored).
        std::function<bool(std::exception_ptr)> isNetworkFailure;
        std::function<QDateTime()> now;
        std::shared_ptr<AndroidWidgetUpdater> updater;
    };

    explicit AndroidUriHandler(Services services);

    // Counts itself in, runs the command of a "quorvel" URI (other schemes are ignored) and counts
    // itself out, also when the command fails; the failure then reaches the caller.
    QCoro::Task<> handle(QUrl uri) const;

    // Handlers running now, in this process.
    static int runningCount();

private:
    Services m_services;
};
