/*
 * Checks how ServiceOrigins decides which server address to use and which addresses it accepts at
 * all. One test feeds usableOrigin a table of addresses with plain http allowed or not; the other
 * looks up origins from a settings file and then from the environment. Both sources outlast a
 * single test, so the fixture clears them.
 */
#include "core/common/service_origins.h"
#include "support/test_support.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// The addresses come from the environment first; every test starts and ends without them.
class ServiceOriginsTest : public ::testing::Test
{
protected:
    void SetUp() override { clearEnvironment(); }
    void TearDown() override
    {
        clearEnvironment();
        ServiceOrigins::setSettingsFile({});
    }

    static void clearEnvironment()
    {
        for (const char *name : { "QV_API_ORIGIN", "QV_EVENTS_ORIGIN", "QV_ALLOW_LOOPBACK_HTTP" })
            qunsetenv(name);
    }
};

TEST_F(ServiceOriginsTest, OnlyHttpsOrAllowedLoopbackOriginsAreUsable)
{
    struct Case
    {
        QString origin;
        bool allowHttp;
        std::optional<QString> usable;
    };
    const Case cases[] = {
        { "https://api.example.org", false, "https://api.example.org" },
        { "https://api.example.org:8443/ignored/path", false, "https://api.example.org:8443" },
        { "http://127.0.0.1:8080", true, "http://127.0.0.1:8080" },
        { "http://127.4.5.6", true, "http://127.4.5.6" },
        { "http://[::1]:81", true, "http://[::1]:81" },
        { "http://127.0.0.1:8080", false, std::nullopt },
        { "http://api.example.org", true, std::nullopt },
        { "http://localhost:8080", true, std::nullopt },
        { "http://10.0.0.1", true, std::nullopt },
        { "ftp://127.0.0.1", true, std::nullopt },
        { "https://user:pw@api.example.org", false, std::nullopt },
        { "", true, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.origin.toStdString());
        // The variable is set in both cases, so "0" has to count as off.
        qputenv("QV_ALLOW_LOOPBACK_HTTP", c.allowHttp ? "1" : "0");
        EXPECT_EQ(ServiceOrigins::usableOrigin(c.origin), c.usable);
    }
}

TEST_F(ServiceOriginsTest, OriginsComeFromTheSettingsFileWhenTheEnvironmentIsSilent)
{
    testing_support::TempFolder folder;
    const QString file = folder.filePath(QStringLiteral("services.ini"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("ApiOrigin=https://api.example.org\nEventsOrigin=\n");
    out.close();
    ServiceOrigins::setSettingsFile(file);
    EXPECT_EQ(ServiceOrigins::apiOrigin(), QStringLiteral("https://api.example.org"));
    EXPECT_EQ(ServiceOrigins::eventsOrigin(), QString());
    // Set after the first lookup, so this also shows that the environment is read again on each
    // call.
    qputenv("QV_API_ORIGIN", "https://other.example.org");
    EXPECT_EQ(ServiceOrigins::apiOrigin(), QStringLiteral("https://other.example.org"));
}

} // namespace
