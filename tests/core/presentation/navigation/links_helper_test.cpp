/*
 * Checks which links openLink passes on to the system and how a refused or failed one is reported,
 * without launching anything. The real opener is replaced by a function that records the URL,
 * await runs the openLink coroutine to its end, and failures arrive as a LinkLaunchException.
 */
#include "core/presentation/navigation/links_helper.h"
#include "support/test_support.h"

#include <QtCore/QUrl>
#include <gtest/gtest.h>

namespace {

class LinksHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LinksHelper::setOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    // The opener outlives the test, and the one from SetUp captures this. Replacing it keeps a
    // later call from writing into a destroyed fixture.
    void TearDown() override
    {
        LinksHelper::setOpener([](const QUrl &) { return false; });
    }

    QStringList opened;
};

TEST_F(LinksHelperTest, OnlyWebMailAndPhoneLinksAreHandedToTheSystem)
{
    const QList<std::pair<QString, bool>> cases = {
        { "https://example.org/method", true },
        { "http://example.org", true },
        { "mailto:team@example.org", true },
        { "tel:+49301234567", true },
        { "https://", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ms-settings:privacy", false },
        { "quorvel://open_task?uuid=x", false },
        { "no scheme at all", false },
        { "", false },
    };
    for (const auto &[link, allowed] : cases) {
        SCOPED_TRACE(link.toStdString());
        // The list is shared by the cases, so a link recorded earlier would spoil the next
        // comparison.
        opened.clear();
        if (allowed) {
            testing_support::await(LinksHelper::openLink(link));
            EXPECT_EQ(opened, QStringList { link });
        } else {
            try {
                testing_support::await(LinksHelper::openLink(link, true));
                ADD_FAILURE() << "opened";
            } catch (const LinkLaunchException &error) {
                EXPECT_EQ(error.message(), "Could not launch " + link);
            }
            EXPECT_TRUE(opened.isEmpty());
        }
    }
}

TEST_F(LinksHelperTest, ALinkTheSystemCannotOpenFails)
{
    // The link itself is allowed here, so the exception can only come from the opener answering
    // false.
    LinksHelper::setOpener([](const QUrl &) { return false; });
    EXPECT_THROW(testing_support::await(LinksHelper::openLink("https://example.org")), LinkLaunchException);
}

} // namespace
