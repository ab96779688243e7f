#include "core/common/qv_exception.h"
#include "core/domain/util/data_change_notifier.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DataChangeNotifierTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        while (DataChangeNotifier::listenerCount() > 0) {
            for (const void *owner : { &a, &b })
                DataChangeNotifier::removeChangeListener(owner);
        }
    }
    int a = 0;
    int b = 0;
    std::vector<std::pair<char, QVObjectType>> calls;
};

TEST_F(DataChangeNotifierTest, CallsListenersInOrderAndRemovesOneRegistrationAtATime)
{
    auto recordA = [this](QVObjectType type, EventType) { calls.push_back({ 'a', type }); };
    DataChangeNotifier::addChangeListener(&a, recordA);
    DataChangeNotifier::addChangeListener(&b, [this](QVObjectType type, EventType) {
        calls.push_back({ 'b', type });
    });
    DataChangeNotifier::addChangeListener(&a, recordA); // the same listener twice: called twice

    DataChangeNotifier::notifyListeners(QVObjectType::task);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, 'a');
    EXPECT_EQ(calls[1].first, 'b');
    EXPECT_EQ(calls[2].first, 'a');

    calls.clear();
    DataChangeNotifier::removeChangeListener(&a);
    DataChangeNotifier::removeChangeListener(&calls); // never added: nothing changes
    DataChangeNotifier::notifyListeners(QVObjectType::project, EventType::createProject);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 'b');
    EXPECT_EQ(calls[1].first, 'a');
}

TEST_F(DataChangeNotifierTest, ListenersAddedOrRemovedDuringABroadcastAreSafe)
{
    // The first listener adds one and removes another while the broadcast runs.
    DataChangeNotifier::addChangeListener(&a, [this](QVObjectType, EventType) {
        calls.push_back({ 'a', QVObjectType::task });
        DataChangeNotifier::addChangeListener(&b, [this](QVObjectType, EventType) {
            calls.push_back({ 'b', QVObjectType::task });
        });
        DataChangeNotifier::removeChangeListener(&a, 1);
    });
    DataChangeNotifier::addChangeListener(
        &a,
        [this](QVObjectType, EventType) {
            calls.push_back({ 'x', QVObjectType::task });
        },
        1);

    EXPECT_NO_THROW(DataChangeNotifier::notifyListeners(QVObjectType::task));
    ASSERT_EQ(calls.size(), 1u); // the removed one is not called, the added one not yet
    EXPECT_EQ(DataChangeNotifier::listenerCount(), 2);

    calls.clear();
    DataChangeNotifier::removeChangeListener(&a);
    DataChangeNotifier::notifyListeners(QVObjectType::task);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 'b');
}

TEST_F(DataChangeNotifierTest, AFailingListenerNeitherReachesTheAnnouncerNorStopsTheOthers)
{
    DataChangeNotifier::addChangeListener(
        &a, [](QVObjectType, EventType) { throw QVException(QStringLiteral("x")); });
    DataChangeNotifier::addChangeListener(&b, [this](QVObjectType, EventType) { ++b; });
    EXPECT_NO_THROW(DataChangeNotifier::notifyListeners(QVObjectType::task));
    EXPECT_EQ(b, 1);
}

TEST_F(DataChangeNotifierTest, AContextsListenersEndWithIt)
{
    const int before = DataChangeNotifier::listenerCount();
    auto context = std::make_unique<QObject>();
    DataChangeNotifier::listen(context.get(), [this](QVObjectType type, EventType) {
        calls.push_back({ 'c', type });
    });
    DataChangeNotifier::notifyListeners(QVObjectType::folder);
    EXPECT_EQ(DataChangeNotifier::listenerCount(), before + 1);
    context.reset();
    DataChangeNotifier::notifyListeners(QVObjectType::project);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, QVObjectType::folder);
    EXPECT_EQ(DataChangeNotifier::listenerCount(), before);
}

} // namespace
