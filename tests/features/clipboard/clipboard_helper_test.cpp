/*
 * Checks how a page's location decides what may be pasted there and where the copy ends up. The
 * first test covers the splitting of a location into key and id, the second tries each kind of
 * held object at a list of locations, and the third follows pastes into the daily plan down to the
 * stored end dates. The helper gets the plan's day and the default end time from callbacks, which
 * the fixture answers with fixed values.
 */
#include "clipboard_fixture.h"
#include "features/clipboard/clipboard_helper.h"

using testing_support::await;

namespace {

class ClipboardHelperTest : public ClipboardTest
{
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        ClipboardHelper::Dependencies services;
        // Read at the time of the paste, so a test could move `planDay` after the helper has been
        // built.
        services.dailyPlanDate = [this] { return planDay; };
        // At half past six, unlike the 15:00 of the fixture's tasks, so an end date shows which of
        // the two times was used.
        services.defaultEndTime = []() -> QCoro::Task<QDateTime> { co_return at(1, 18, 30); };
        helper = std::make_unique<ClipboardHelper>(clipboard, services);
    }

    QDateTime planDay = at(8);
    std::unique_ptr<ClipboardHelper> helper;
};

// Needs no database, as both functions are static and work on the text alone. For
// "/project/p1/extra" the key is "/project" and the id "p1"; what follows is ignored.
TEST(ClipboardLocations, KeyIsTheFirstSegmentAndIdTheOneAfterIt)
{
    const QList<std::tuple<QString, QString, std::optional<QString>>> cases {
        { QStringLiteral("/daily_plan"), QStringLiteral("/daily_plan"), std::nullopt },
        { QStringLiteral("/folder/abc"), QStringLiteral("/folder"), QStringLiteral("abc") },
        { QStringLiteral("/project/p1/extra"), QStringLiteral("/project"), QStringLiteral("p1") },
        { QStringLiteral("/context/color"), QStringLiteral("/context"), QStringLiteral("color") },
        { QStringLiteral("/projects"), QStringLiteral("/projects"), std::nullopt },
        { QStringLiteral("/"), QStringLiteral("/"), std::nullopt },
    };
    for (const auto &[location, key, id] : cases) {
        EXPECT_EQ(ClipboardHelper::locationKey(location), key) << location.toStdString();
        EXPECT_EQ(ClipboardHelper::locationId(location), id) << location.toStdString();
    }
}

// Tries each case at each location, so a location missing from `accepting` must refuse the object
// and not merely go unmentioned.
TEST_F(ClipboardHelperTest, EachListTakesWhatItsRuleAllows)
{
    folder(QStringLiteral("f"));
    context(QStringLiteral("c"));
    project(QStringLiteral("p"));
    task(QStringLiteral("t"), QStringLiteral("p"));
    // "/folder/g" and "/context/d" are not created in this test. They stand for a parent other
    // than the held object, next to "/folder/f" and "/context/c", which are the held objects
    // themselves.
    const QStringList locations {
        QStringLiteral("/daily_plan"),    QStringLiteral("/vorn_box"),         QStringLiteral("/projects"),
        QStringLiteral("/project/p"),     QStringLiteral("/folder/f"),         QStringLiteral("/folder/g"),
        QStringLiteral("/contexts"),      QStringLiteral("/context/c"),        QStringLiteral("/context/d"),
        QStringLiteral("/context/color"), QStringLiteral("/priority_context"), QStringLiteral("/search"),
    };
    struct Case
    {
        QString held;
        QVObjectType type;
        QStringList accepting;
    };
    const QList<Case> cases {
        { QString(), QVObjectType::task, {} },
        { QStringLiteral("t"),
          QVObjectType::task,
          { QStringLiteral("/daily_plan"), QStringLiteral("/vorn_box"), QStringLiteral("/project/p") } },
        { QStringLiteral("p"),
          QVObjectType::project,
          { QStringLiteral("/daily_plan"), QStringLiteral("/projects"), QStringLiteral("/folder/f"),
            QStringLiteral("/folder/g") } },
        // A folder never goes into itself.
        { QStringLiteral("f"),
          QVObjectType::folder,
          { QStringLiteral("/projects"), QStringLiteral("/folder/g") } },
        // Nor a context; the group of colour contexts takes none.
        { QStringLiteral("c"),
          QVObjectType::context,
          { QStringLiteral("/contexts"), QStringLiteral("/context/d") } },
    };
    for (const Case &row : cases) {
        // Starts each case with nothing held; the first case stays that way and must be refused
        // everywhere.
        clipboard->clearClipboard();
        if (!row.held.isEmpty())
            hold(row.held, row.type);
        for (const QString &location : locations)
            EXPECT_EQ(helper->canPaste(location), row.accepting.contains(location))
                << row.held.toStdString() << " at " << location.toStdString();
    }
}

TEST_F(ClipboardHelperTest, TheDailyPlanTakesTasksIntoOneStepActionsOnItsDay)
{
    // Stored without an end date, unlike the task below, so the two take different ways to their
    // time of day.
    storedTask(ObjectsTest::task(QStringLiteral("undated")));
    task(QStringLiteral("timed"));
    project(QStringLiteral("p"));

    for (const QString &uuid : { QStringLiteral("undated"), QStringLiteral("timed") }) {
        hold(uuid, QVObjectType::task);
        await(helper->pasteTo(nullptr, QStringLiteral("/daily_plan")));
    }
    // Keyed by title, because a copy gets a new uuid while its title still equals the uuid of its
    // source.
    QHash<QString, QVTask> copies;
    for (const QVTask &copy : tasksIn(QStringLiteral("1_step_actions")))
        copies.insert(copy.title, copy);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies.value(QStringLiteral("timed")).endDate, at(8, 15)); // the source's time of day
    EXPECT_EQ(copies.value(QStringLiteral("undated")).endDate, at(8, 18, 30)); // the default end time

    // A project goes to the top level of the project tree, due that day.
    hold(QStringLiteral("p"), QVObjectType::project);
    await(helper->pasteTo(nullptr, QStringLiteral("/daily_plan")));
    // Looked up among the root projects, which shows that the copy was given no parent.
    const QVProject copy = copyOf(await(read().projects().getRootProjects()), QStringLiteral("p"));
    EXPECT_EQ(copy.endDate, at(8, 18, 30));
    // A location without a rule pastes nothing.
    const qint64 projects = count(QStringLiteral("Project"));
    await(helper->pasteTo(nullptr, QStringLiteral("/search")));
    EXPECT_EQ(count(QStringLiteral("Project")), projects);
}

} // namespace
