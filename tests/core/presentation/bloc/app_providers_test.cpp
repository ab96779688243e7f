#include "core/presentation/app/app_providers.h"
#include "core/presentation/bloc/bloc.h"
#include "support/test_support.h"

#include <QtCore/QPointer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

struct Read
{ };
using SlowEvent = std::variant<Read>;
struct SlowState
{
    int reads = 0;
};

// A holder whose handler awaits a slow read, then touches itself, as the application's do.
class SlowBloc : public Bloc<SlowEvent, SlowState>
{
public:
    using Bloc::Bloc;

protected:
    QCoro::Task<> onEvent(SlowEvent) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        SlowState next = state();
        ++next.reads;
        emit(std::move(next));
    }
};

TEST(AppProvidersTest, AHolderInTheMiddleOfAReadGoesOnlyOnceTheReadHasEnded)
{
    auto providers = std::make_unique<AppProviders>();
    providers->provide<SlowBloc>([](AppProviders &owner) { return new SlowBloc(SlowState {}, &owner); });
    QPointer<SlowBloc> busy = providers->read<SlowBloc>();
    busy->add(Read {});
    ASSERT_TRUE(busy->isBusy());

    // The application ends while the read runs: the holder is closed, not deleted under it.
    providers.reset();
    ASSERT_FALSE(busy.isNull());
    EXPECT_TRUE(busy->isClosed());
    EXPECT_TRUE(testing_support::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return busy.isNull();
    }));

    // An idle holder goes with the providers at once.
    providers = std::make_unique<AppProviders>();
    providers->provide<SlowBloc>([](AppProviders &owner) { return new SlowBloc(SlowState {}, &owner); });
    QPointer<SlowBloc> idle = providers->read<SlowBloc>();
    providers.reset();
    EXPECT_TRUE(idle.isNull());
}

} // namespace
