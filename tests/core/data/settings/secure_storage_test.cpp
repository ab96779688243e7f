/*
 * Exercises an in-memory credential store through its coroutine reads and writes, awaiting each
 * one before the next. One test follows a single store with its own entries through missing,
 * written, overwritten and cleared states; the other shows that two stores built without arguments
 * work on the same entries.
 */
#include "core/data/settings/in_memory_secure_storage.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

TEST(SecureStorageTest, WriteReadAndClearThroughTheInMemoryStore)
{
    // The new map keeps this store apart from entries written elsewhere, so the first read can
    // expect nothing.
    InMemorySecureStorage storage(std::make_shared<InMemorySecureStorage::Entries>());
    const QString key = QvSecureStorage::authTokenKey;

    EXPECT_EQ(await(storage.read(key)), std::nullopt); // never written
    await(storage.write(key, std::nullopt)); // clearing a missing entry succeeds
    EXPECT_EQ(await(storage.read(key)), std::nullopt);

    await(storage.write(key, QStringLiteral("first")));
    await(storage.write(key, QStringLiteral("second")));
    EXPECT_EQ(await(storage.read(key)), QStringLiteral("second"));
    await(storage.write(QStringLiteral("Other"), QString())); // an empty text is a value
    EXPECT_EQ(await(storage.read(QStringLiteral("Other"))), QString());

    await(storage.write(key, std::nullopt));
    EXPECT_EQ(await(storage.read(key)), std::nullopt);
    EXPECT_EQ(await(storage.read(QStringLiteral("Other"))), QString());
}

TEST(SecureStorageTest, InstancesAreInterchangeable)
{
    // Neither store is given a map, so what one writes or clears must show in the other.
    InMemorySecureStorage writer;
    InMemorySecureStorage reader;
    await(writer.write(QvSecureStorage::authTokenKey, QStringLiteral("token")));
    EXPECT_EQ(await(reader.read(QvSecureStorage::authTokenKey)), QStringLiteral("token"));
    await(reader.write(QvSecureStorage::authTokenKey, std::nullopt));
    EXPECT_EQ(await(writer.read(QvSecureStorage::authTokenKey)), std::nullopt);
}

} // namespace
