/*
 * Checks how a DataChange gathers what was written: for each object type a set of uuids or, beyond
 * a cap, just the fact that there were many. The second test merges two such changes.
 */
#include "core/domain/util/data_change.h"

#include <gtest/gtest.h>

TEST(DataChangeTest, ListsUuidsUpToTheCapThenSaysMany)
{
    DataChange change(QVObjectType::task, QStringLiteral("t-0"), EventType::completedTask);
    EXPECT_TRUE(change.touches(QVObjectType::task));
    EXPECT_FALSE(change.touches(QVObjectType::project));
    // An untouched type gives an empty set; nullopt is the answer for many.
    EXPECT_EQ(change.uuids(QVObjectType::project), QSet<QString> {});
    EXPECT_EQ(change.event(), EventType::completedTask);

    // t-0 is already in, so the loop adds uuidCap - 1 uuids and stops exactly at the cap.
    for (qsizetype i = 1; i < DataChange::uuidCap; ++i)
        change.add(QVObjectType::task, QStringLiteral("t-%1").arg(i));
    ASSERT_TRUE(change.uuids(QVObjectType::task).has_value());
    EXPECT_EQ(change.uuids(QVObjectType::task)->size(), DataChange::uuidCap);

    change.add(QVObjectType::task, QStringLiteral("one-too-many"));
    EXPECT_TRUE(change.isMany(QVObjectType::task));
    EXPECT_FALSE(change.uuids(QVObjectType::task).has_value());
    // Many is final: a later uuid does not start a new list.
    change.add(QVObjectType::task, QStringLiteral("after"));
    EXPECT_TRUE(change.isMany(QVObjectType::task));
}

TEST(DataChangeTest, MergeKeepsUuidsPerKindAndManyWins)
{
    DataChange local(QVObjectType::task, QStringLiteral("a"));
    DataChange synced;
    EXPECT_TRUE(synced.isEmpty());
    synced.add(QVObjectType::task, QStringLiteral("b"));
    synced.markMany(QVObjectType::project);
    synced.setEvent(EventType::createProject);

    local.merge(synced);
    EXPECT_EQ(local.uuids(QVObjectType::task), (QSet<QString> { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(local.isMany(QVObjectType::project));
    EXPECT_EQ(local.event(), EventType::createProject);

    // A type given without a uuid stands for unknown objects, so merging in one known uuid must
    // not narrow it.
    DataChange unknown(QVObjectType::task);
    unknown.merge(DataChange(QVObjectType::task, QStringLiteral("c")));
    EXPECT_TRUE(unknown.isMany(QVObjectType::task));
}
