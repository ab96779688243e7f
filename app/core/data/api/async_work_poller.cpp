/*
 * Runs the wait as one coroutine: sleep, build a poll, send it, read its `inProgress` flag. The
 * interval is one value shared by all waits and read before each sleep, so a change reaches a
 * running wait in its next round.
 */
#include "core/data/api/async_work_poller.h"

#include "core/data/api/api_request.h"

#include <qcoro/qcorotimer.h>

namespace {

std::chrono::milliseconds &interval()
{
    static std::chrono::milliseconds value { 15'000 };
    return value;
}

} // namespace

QCoro::Task<> AsyncWorkPoller::wait(ApiAppInfo app, PollFactory makePoll, TimeoutReport reportTimeout)
{
    for (int count = 1;; ++count) {
        co_await QCoro::sleepFor(interval());
        std::unique_ptr<BaseAsyncRequest> poll = makePoll();
        co_await poll->exec(app);
        if (!poll->inProgress)
            co_return;
        // Checked after the poll, so a result in the tenth answer still counts.
        if (count >= maxPolls) {
            if (reportTimeout)
                co_await reportTimeout(poll->requestUrl(),
                                       poll->body().value_or(OrderedJsonObject()).toJsonObject());
            throw AsyncWorkTimeoutException();
        }
    }
}

void AsyncWorkPoller::setPollInterval(std::chrono::milliseconds value)
{
    interval() = value;
}

std::chrono::milliseconds AsyncWorkPoller::pollInterval()
{
    return interval();
}
