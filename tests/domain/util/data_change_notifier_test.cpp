/*
 * Exercises the static listener list of DataChangeNotifier: call order, removal, changes during a
 * broadcast and listeners that throw. The list outlives a single test, so the fixture has to empty
 * it after each one. The addresses of a and b serve as owners, and b also counts calls.
 */
#include "core/domain/util/data_change_notifier.h"

#include <gtest/gtest.h>

namespace {

class DataChangeNotifierTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // One removal takes away one registration, so an owner that was added twice needs more
        // than one pass.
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
    // Only the earlier of the two registrations of &a goes: from a, b, a the list becomes b, a,
    // and not a, b.
    DataChangeNotifier::removeChangeListener(&a);
    DataChangeNotifier::removeChangeListener(&calls); // never added: nothing changes
    DataChangeNotifier::notifyListeners(QVObjectType::project, EventType::createProject);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 'b');
    EXPECT_EQ(calls[1].first, 'a');
}

TEST_F(DataChangeNotifierTest, ChangingTheListDuringABroadcastFailsWithoutCorruptingIt)
{
    DataChangeNotifier::addChangeListener(&a, [this](QVObjectType, EventType) {
        DataChangeNotifier::addChangeListener(&b, [](QVObjectType, EventType) {});
    });
    DataChangeNotifier::addChangeListener(
        &a, [this](QVObjectType, EventType) { ++b; }, 1);
    // The first listener adds another one while the broadcast runs, and the notifier throws before
    // it reaches the second. The addition itself stays, so two registrations become three.
    EXPECT_THROW(DataChangeNotifier::notifyListeners(QVObjectType::task), ConcurrentModificationException);
    EXPECT_EQ(b, 0); // the listeners after the change were not called
    EXPECT_EQ(DataChangeNotifier::listenerCount(), 3);
    // TearDown() removes without this extra argument, so the registration made with 1 is taken out
    // here.
    DataChangeNotifier::removeChangeListener(&a, 1);
}

TEST_F(DataChangeNotifierTest, ListenerErrorReachesTheCaller)
{
    DataChangeNotifier::addChangeListener(
        &a, [](QVObjectType, EventType) { throw QVException(QStringLiteral("x")); });
    DataChangeNotifier::addChangeListener(&b, [this](QVObjectType, EventType) { ++b; });
    // An exception in one listener ends the broadcast, so the later listener isn't called and b
    // stays 0.
    EXPECT_THROW(DataChangeNotifier::notifyListeners(QVObjectType::task), QVException);
    EXPECT_EQ(b, 0);
}

} // namespace
