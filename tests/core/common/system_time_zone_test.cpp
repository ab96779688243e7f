#include "core/common/system_time_zone.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// The zone offset, in seconds, of a summer noon as the C library sees it now.
int summerOffset()
{
    return QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC).toLocalTime().offsetFromUtc();
}

// Puts the zone `name` in place of `path` the way the system does: a new file renamed over it.
void installZone(const QString &path, const QString &name)
{
    const QString fresh = path + QStringLiteral(".new");
    QFile::remove(fresh);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/zoneinfo/") + name, fresh));
    ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

class SystemTimeZoneTest : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = qgetenv("TZ"); }
    void TearDown() override
    {
        if (m_saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_saved);
        tzset();
    }

private:
    QByteArray m_saved;
};

} // namespace

TEST_F(SystemTimeZoneTest, APinnedZoneIsReadOnceAndAgainWhenItsFileChanges)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("localtime"));
    installZone(path, QStringLiteral("Europe/Berlin"));
    qunsetenv("TZ");

    SystemTimeZone::pin(QFile::encodeName(path));
    EXPECT_EQ(qgetenv("TZ"), ':' + QFile::encodeName(path));
    EXPECT_EQ(summerOffset(), 2 * 3600);

    installZone(path, QStringLiteral("Asia/Tokyo"));
    // Pinned: the library does not look at the file again by itself.
    EXPECT_EQ(summerOffset(), 2 * 3600);
    SystemTimeZone::follow();
    EXPECT_EQ(summerOffset(), 9 * 3600);
    EXPECT_EQ(qgetenv("TZ"), ':' + QFile::encodeName(path));

    // Within the gap nothing is looked at; an unchanged file changes nothing.
    installZone(path, QStringLiteral("America/New_York"));
    SystemTimeZone::follow(std::chrono::hours(1));
    EXPECT_EQ(summerOffset(), 9 * 3600);
    SystemTimeZone::follow();
    SystemTimeZone::follow();
    EXPECT_EQ(summerOffset(), -4 * 3600);
}

TEST_F(SystemTimeZoneTest, AZoneSetByOthersStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("localtime"));
    installZone(path, QStringLiteral("Europe/Berlin"));

    // Set before the pin: the pin leaves it.
    qputenv("TZ", "Asia/Tokyo");
    SystemTimeZone::pin(QFile::encodeName(path));
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Tokyo"));

    // Set after the pin: following the file leaves it too.
    qunsetenv("TZ");
    SystemTimeZone::pin(QFile::encodeName(path));
    qputenv("TZ", "Asia/Tokyo");
    installZone(path, QStringLiteral("America/New_York"));
    SystemTimeZone::follow();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(summerOffset(), 9 * 3600);
}
