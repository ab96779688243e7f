#pragma once

#include "core/common/qv_exception.h"
#include "core/data/api/api_app_info.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class BaseAsyncRequest;

// Server-side work was still in progress after the last poll.
class AsyncWorkTimeoutException : public QVException
{
public:
    AsyncWorkTimeoutException()
        : QVException(QStringLiteral("Server-side work did not finish"))
    { }
};

// Waits for server-side work that a request started with a 202 answer: waits the poll interval
// (15 s), runs a fresh poll (sent with `app`), and again while the poll says the work is in
// progress, at most ten polls. A poll that delivers the result ends the wait (the request's result handler
// has run). When the tenth poll still reports the work in progress, `reportTimeout` is awaited with that
// poll's URL and body, then AsyncWorkTimeoutException is raised. A failing poll ends the wait
// with its failure.
class AsyncWorkPoller
{
public:
    using PollFactory = std::function<std::unique_ptr<BaseAsyncRequest>()>;
    using TimeoutReport = std::function<QCoro::Task<>(QString, QJsonObject)>;

    static constexpr int maxPolls = 10;

    static QCoro::Task<> wait(ApiAppInfo app, PollFactory makePoll, TimeoutReport reportTimeout);

    static void setPollInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds pollInterval();

private:
    AsyncWorkPoller() = delete;
};
