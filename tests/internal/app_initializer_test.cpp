// The start-up of the services on the production registrations, with every file in a temporary
// folder: the first launch creates the database.
#include "core/common/localization/localization.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/util/app_support_directory.h"
#include "internal/app_info.h"
#include "internal/app_initializer.h"
#include "internal/service_locator.h"
#include "support/test_support.h"

#include <QtCore/QDirIterator>
#include <gtest/gtest.h>

using testing_support::await;

namespace {

// The services, the program information and the folder override belong to the process, not to a
// test, so the fixture and launch() reset them around each start.
class AppInitializerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On Linux, Qt's standard data locations follow this variable, so files that do not go
        // through the override land in the temporary folder too.
        qputenv("XDG_DATA_HOME", folder.path().toUtf8());
        setAppSupportDirectoryOverride(folder.path());
    }
    void TearDown() override
    {
        // The services are dropped while the override still points to the temporary folder.
        ServiceLocator::instance().reset();
        setAppSupportDirectoryOverride(QString());
    }

    // One start of the application's services; the database is closed again afterwards.
    QStringList launch(bool *firstLaunch, std::optional<QString> *inboxTitle = nullptr)
    {
        // Makes a repeated launch in one process look like a new start; without the resets,
        // AppInfo and DeviceInfo would refuse a second init().
        ServiceLocator::instance().reset();
        AppInfo::reset();
        DeviceInfo::reset();
        // Shared with the managers that start a little later.
        auto steps = std::make_shared<QStringList>();
        AppInitializer initializer({ .onStep = [steps](const QString &step) { steps->append(step); } });
        await(initializer.init());
        *firstLaunch = initializer.isFirstLaunch();
        const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
        if (inboxTitle) {
            // The title has to be read before the database is closed below. A missing row gives
            // nullopt, which stays distinct from an empty title.
            const QList<QVariantMap> rows = await(
                dataSource->executor().rawQuery({ QStringLiteral("SELECT title FROM Project WHERE uuid = ?"),
                                                  { QStringLiteral("vorn_box") } }));
            *inboxTitle =
                rows.isEmpty() ? std::nullopt : std::optional<QString>(rows[0].value("title").toString());
        }
        await(dataSource->close());
        // This step may be recorded after init() has returned, so copying the list sooner could
        // miss it.
        testing_support::waitUntil([&] { return steps->contains(QStringLiteral("teamWork")); });
        return *steps;
    }

    static bool databaseFileExists(const QString &folder)
    {
        // Subfolders are searched as well, so the test does not depend on where below the folder
        // the database is placed.
        QDirIterator files(folder, { QStringLiteral("quorvel_2.db") }, QDir::Files,
                           QDirIterator::Subdirectories);
        return files.hasNext();
    }

    testing_support::TempFolder folder;
};

TEST_F(AppInitializerTest, TheFirstLaunchCreatesTheDatabaseWithTranslatedBuiltInObjects)
{
    bool firstLaunch = false;
    std::optional<QString> inboxTitle;
    QStringList steps = launch(&firstLaunch, &inboxTitle);
    EXPECT_TRUE(firstLaunch);
    EXPECT_TRUE(databaseFileExists(folder.path()));
    EXPECT_LT(steps.indexOf("prepareLocalization"), steps.indexOf("openDatabase"));
    EXPECT_TRUE(steps.contains("firstLaunchEvent"));
    EXPECT_EQ(inboxTitle, translate("vorn_box_title"));
    // Rules out a title that is merely the untranslated key.
    EXPECT_NE(inboxTitle, QStringLiteral("vorn_box_title"));

    // The same folder is used again, so this start finds the database of the first one.
    steps = launch(&firstLaunch);
    EXPECT_FALSE(firstLaunch);
    EXPECT_FALSE(steps.contains("prepareLocalization"));
    EXPECT_TRUE(steps.contains("launchEvent"));
}

TEST_F(AppInitializerTest, TheProgramInformationIsSetOnce)
{
    bool firstLaunch = false;
    launch(&firstLaunch);
    EXPECT_EQ(DeviceInfo::model(), QStringLiteral("PC"));
    EXPECT_FALSE(DeviceInfo::isMobilePhone());
    EXPECT_EQ(AppInfo::name(), QCoreApplication::applicationName());
    // launch() has already run both init() calls, so these are the second ones.
    EXPECT_THROW(await(AppInfo::init()), QVException);
    EXPECT_THROW(await(DeviceInfo::init()), QVException);
}

} // namespace
