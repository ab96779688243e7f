/*
 * Checks how a DataChangeNotifier passes a DataChange on to its listeners. A listener is
 * registered with a QObject as its context and ends when that object is destroyed. The tests
 * register listeners made by record(), which note their letter and the change in calls, so the
 * order and content of a broadcast can be read afterwards.
 */
#include "core/common/qv_exception.h"
#include "core/domain/util/data_change_notifier.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DataChangeNotifierTest : public ::testing::Test
{
protected:
    DataChangeNotifier hub;
    std::vector<std::pair<char, DataChange>> calls;

    // The change is copied into calls, so it can still be checked after notify() has returned.
    DataChangeNotifier::Listener record(char name)
    {
        return [this, name](const DataChange &change) { calls.push_back({ name, change }); };
    }
};

TEST_F(DataChangeNotifierTest, CallsListenersInOrderWithTheWholeChange)
{
    QObject a;
    QObject b;
    hub.listen(&a, record('a'));
    hub.listen(&b, record('b'));
    hub.listen(&a, record('A')); // a second listener of one context: called too

    DataChange change(QVObjectType::task, QStringLiteral("t-1"), EventType::completedTask);
    change.add(QVObjectType::project, QStringLiteral("p-1"));
    hub.notify(change);
    ASSERT_EQ(calls.size(), 3u);
    // Listeners run in the order they were registered and are not grouped by context: A comes
    // after b although it shares its context with a.
    EXPECT_EQ(calls[0].first, 'a');
    EXPECT_EQ(calls[1].first, 'b');
    EXPECT_EQ(calls[2].first, 'A');
    EXPECT_EQ(calls[0].second.uuids(QVObjectType::task), QSet<QString> { QStringLiteral("t-1") });
    EXPECT_EQ(calls[0].second.uuids(QVObjectType::project), QSet<QString> { QStringLiteral("p-1") });
    EXPECT_EQ(calls[0].second.event(), EventType::completedTask);

    calls.clear();
    hub.notify(DataChange {}); // nothing written: nothing announced
    EXPECT_TRUE(calls.empty());
}

TEST_F(DataChangeNotifierTest, ListenersAddedOrRemovedDuringABroadcastAreSafe)
{
    QObject a;
    auto removed = std::make_unique<QObject>();
    QObject added;
    // The first listener adds one and ends another's context while the broadcast runs.
    hub.listen(&a, [&](const DataChange &change) {
        calls.push_back({ 'a', change });
        hub.listen(&added, record('b'));
        // This context belongs to the second listener, so it is destroyed before that listener's
        // turn in the same broadcast.
        removed.reset();
    });
    hub.listen(removed.get(), record('x'));

    EXPECT_NO_THROW(hub.notify(DataChange(QVObjectType::task)));
    ASSERT_EQ(calls.size(), 1u); // the removed one is not called, the added one not yet
    // The first listener and the one it added remain; the entry of the destroyed context is gone.
    EXPECT_EQ(hub.listenerCount(), 2);
}

TEST_F(DataChangeNotifierTest, AFailingListenerNeitherReachesTheAnnouncerNorStopsTheOthers)
{
    QObject context;
    // Registered first, so it throws before the recording listener has its turn.
    hub.listen(&context, [](const DataChange &) { throw QVException(QStringLiteral("x")); });
    hub.listen(&context, record('b'));
    EXPECT_NO_THROW(hub.notify(DataChange(QVObjectType::task)));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DataChangeNotifierTest, AContextsListenersEndWithIt)
{
    auto context = std::make_unique<QObject>();
    hub.listen(context.get(), record('c'));
    hub.notify(DataChange(QVObjectType::folder));
    EXPECT_EQ(hub.listenerCount(), 1);
    // Destroying the context is enough, with no call to unregister. The project change that
    // follows is therefore not recorded.
    context.reset();
    hub.notify(DataChange(QVObjectType::project));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].second.touches(QVObjectType::folder));
    EXPECT_EQ(hub.listenerCount(), 0);
}

TEST_F(DataChangeNotifierTest, TwoHubsDoNotHearEachOther)
{
    DataChangeNotifier other;
    QObject context;
    hub.listen(&context, record('a'));
    other.notify(DataChange(QVObjectType::task));
    EXPECT_TRUE(calls.empty());
}

} // namespace
