/*
 * Checks the SHA-256 digest that FileHelper::calculateSha256 delivers through a coroutine task.
 * One test compares the results for an absent path, a missing file, a folder, an empty file and a
 * small one. The other digests a 32 MiB file beside a zero-interval timer, to show that the event
 * loop keeps turning until the result is in.
 */
#include "core/data/file_storage/file_helper.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

using testing_support::await;

namespace {

PlatformFileData at(const QString &path)
{
    PlatformFileData file;
    file.fileName = QStringLiteral("any name");
    file.path = path;
    return file;
}

TEST(FileHelperTest, DigestOfTheContentOrNone)
{
    testing_support::TempFolder folder;
    const QString empty = folder.filePath(QStringLiteral("empty"));
    const QString abc = folder.filePath(QStringLiteral("abc.txt"));
    QFile(empty).open(QIODevice::WriteOnly);
    QFile file(abc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    // Closing flushes the three buffered bytes; without it the digest could be taken of a shorter
    // file.
    file.close();

    PlatformFileData noPath;
    noPath.fileName = QStringLiteral("abc.txt");
    EXPECT_EQ(await(FileHelper::calculateSha256(noPath)), std::nullopt);
    EXPECT_EQ(await(FileHelper::calculateSha256(at(folder.filePath(QStringLiteral("missing"))))),
              std::nullopt);
    EXPECT_EQ(await(FileHelper::calculateSha256(at(folder.path()))), std::nullopt); // a folder is no file
    EXPECT_EQ(await(FileHelper::calculateSha256(at(empty))),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(await(FileHelper::calculateSha256(at(abc))),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// Takes the task by value so that it lives in the coroutine frame across the suspension. `digest`
// is set before `done`, so a caller that sees `done` can read it.
QCoro::Task<> track(QCoro::Task<std::optional<QString>> task, std::optional<QString> *digest, bool *done)
{
    *digest = co_await std::move(task);
    *done = true;
}

TEST(FileHelperTest, LargeFilesAreDigestedWithoutBlockingTheEventLoop)
{
    testing_support::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("large.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < 32; ++i)
        file.write(block);
    file.close();

    int ticks = 0;
    int ticksWhenDone = -1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    ticker.start(0);

    std::optional<QString> digest;
    bool done = false;
    auto running = track(FileHelper::calculateSha256(at(path)), &digest, &done);
    // A QCoro task starts running at the call, so a digest computed synchronously would already
    // have set `done` here.
    EXPECT_FALSE(done) << "the digest was computed before the call returned";
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ticksWhenDone = ticks;

    EXPECT_GT(ticksWhenDone, 0) << "the event loop did not run while the file was read";
    EXPECT_EQ(digest, QStringLiteral("83ee47245398adee79bd9c0a8bc57b821e92aba10f5f9ade8a5d1fae4d8c4302"));
}

} // namespace
