/*
 * Saves projects through SaveProjectUseCase and compares what the database holds afterwards with
 * the expected rules. The first test is a table: a case may seed a project, the loop builds values
 * that match it, the case changes them, and its check receives the row read back after the save.
 * Seeding, editing, clearing the recorded broadcasts, saving and checking have to run in that
 * order. The second test looks at a task below a completed project instead of at the project
 * itself.
 */
#include "core/domain/repository/project_repository.h"
#include "features/edit/project/save_project_use_case.h"
#include "project_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

using ProjectSaveTest = ProjectEditorTest;
using Values = SaveProjectUseCase::Values;

// The members are callables so that a case touches the database when its turn comes in the loop,
// not when the table is built.
struct SaveCase
{
    const char *name;
    // The stored project before the save (none: a new project).
    std::function<std::optional<QVProject>(ProjectSaveTest &)> before;
    // Runs after the loop has filled the values from the seeded project, so a case states just its
    // difference from an unchanged save.
    std::function<void(Values &)> edit;
    std::function<void(const QVProject &stored, const QVProject &returned)> check;
    // EventType::none is a value of its own, not the empty optional: a case with it still expects
    // one broadcast.
    std::optional<EventType> broadcast; // none: nothing announced
};

} // namespace

TEST_F(ProjectSaveTest, SavesFollowTheDateStateIconAndChangeRules)
{
    const auto none = [](ProjectSaveTest &) -> std::optional<QVProject> { return std::nullopt; };
    const auto active = [](ProjectSaveTest &test) -> std::optional<QVProject> {
        return test.storedProject(QStringLiteral("plan"),
                                  [](QVProject &p) { p.title = QStringLiteral("Plan"); });
    };
    const QDateTime oldCompletion = at(1, 8, 30);
    const auto completed = [oldCompletion](ProjectSaveTest &test) -> std::optional<QVProject> {
        return test.storedProject(QStringLiteral("plan"), [oldCompletion](QVProject &p) {
            p.title = QStringLiteral("Plan");
            p.state = QVObjectState::completed;
            p.completionDate = oldCompletion;
        });
    };
    // The one seed marked synchronised. The cases about recorded fields need it, because a project
    // never synchronised records none.
    const auto synced = [](ProjectSaveTest &test) -> std::optional<QVProject> {
        return test.storedProject(QStringLiteral("plan"), [](QVProject &p) {
            p.title = QStringLiteral("Plan");
            p.isSynced = true;
        });
    };
    const QList<SaveCase> cases {
        { "a start after the end is stored as the end", none,
          [](Values &v) {
              // Start on the 12th, end on the 10th: the end wins and both are stored as the 10th.
              v.startDate = may(12, 9);
              v.endDate = may(10, 9);
          },
          [](const QVProject &s, const QVProject &) {
              EXPECT_EQ(s.startDate, may(10, 9));
              EXPECT_EQ(s.endDate, may(10, 9));
          },
          EventType::createProject },
        { "a start without end is kept", none, [](Values &v) { v.startDate = may(12, 9); },
          [](const QVProject &s, const QVProject &) {
              EXPECT_EQ(s.startDate, may(12, 9));
              EXPECT_FALSE(s.endDate);
          },
          EventType::createProject },
        { "active to completed", active, [](Values &v) { v.isActive = false; },
          [](const QVProject &s, const QVProject &) {
              EXPECT_EQ(s.state, QVObjectState::completed);
              EXPECT_EQ(s.completionDate, now());
              // Completion times are kept in whole seconds.
              EXPECT_EQ(s.completionDate->time().msec(), 0);
              EXPECT_TRUE(fieldsOf(s).isEmpty()); // never synchronised
          },
          EventType::completedProject },
        { "completed saved again keeps its completion date", completed, [](Values &v) { v.isActive = false; },
          [oldCompletion](const QVProject &s, const QVProject &) {
              EXPECT_EQ(s.state, QVObjectState::completed);
              // Compared with the seeded date, not with now(), so stamping a completed project
              // afresh on each save fails here.
              EXPECT_EQ(s.completionDate, oldCompletion);
          },
          EventType::completedProject },
        { "completed to active", completed, [](Values &v) { v.isActive = true; },
          [](const QVProject &s, const QVProject &) {
              EXPECT_EQ(s.state, QVObjectState::active);
              EXPECT_FALSE(s.completionDate);
          },
          EventType::none },
        { "new and completed", none, [](Values &v) { v.isActive = false; },
          [](const QVProject &s, const QVProject &r) {
              EXPECT_EQ(s.state, QVObjectState::completed);
              EXPECT_EQ(s.completionDate, now());
              EXPECT_TRUE(fieldsOf(s).isEmpty());
              EXPECT_EQ(s.objectStatus, QVObjectStatus::defaultStatus);
              EXPECT_EQ(s.creationDate, now());
              // There is no project in the values, so the save makes the uuid. The returned
              // project is where the loop learns it, to read the row back.
              EXPECT_EQ(QUuid(r.uuid).version(), QUuid::Random);
          },
          EventType::createProject },
        { "a trailing space still counts as a title change", synced,
          [](Values &v) { v.title = QStringLiteral("Plan "); },
          [](const QVProject &s, const QVProject &) {
              // The stored title equals the old one, yet the field is recorded and the mark
              // cleared: the comparison sees the text before trimming.
              EXPECT_EQ(s.title, "Plan");
              EXPECT_TRUE(fieldsOf(s).contains("title"));
              EXPECT_FALSE(s.isSynced);
          },
          EventType::none },
        { "no icon is icon 0, the no-folder row no folder", none, [](Values &v) { v.parentUuid = QString(); },
          [](const QVProject &s, const QVProject &) {
              EXPECT_EQ(s.iconId, 0);
              EXPECT_FALSE(s.parentUuid);
          },
          EventType::createProject },
        { "an unchanged synchronised project is not rewritten", synced, [](Values &) {},
          [](const QVProject &s, const QVProject &) {
              EXPECT_TRUE(s.isSynced); // any write marks it unsynchronised
              EXPECT_TRUE(fieldsOf(s).isEmpty());
          },
          EventType::none },
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The seeds share the uuid "plan", so the previous one must go. Projects from unseeded
        // cases stay, which does no harm because rows are read by uuid.
        exec(QStringLiteral("DELETE FROM Project WHERE uuid = 'plan'"));
        std::optional<QVProject> before = c.before(*this);
        Values values;
        values.title = before ? before->title : QStringLiteral("New");
        values.isActive = true;
        values.project = before ? this->stored<QVProject>(before->uuid) : std::nullopt;
        // Follows the seeded state; with a fixed true, an empty edit on a completed project would
        // reactivate it.
        if (values.project)
            values.isActive = values.project->state == QVObjectState::active;
        c.edit(values);
        // Must stand between seeding and saving, so that the one broadcast counted below is the
        // save's own.
        broadcasts.clear();
        const QVProject returned = await(SaveProjectUseCase(services, values).call());
        // The this-> is needed: the new variable's name is already in scope in its own initialiser
        // and hides the fixture's method.
        const std::optional<QVProject> stored = this->stored<QVProject>(returned.uuid);
        ASSERT_TRUE(stored);
        c.check(*stored, returned);
        ASSERT_EQ(broadcasts.size(), 1);
        EXPECT_EQ(broadcasts.first().first, QVObjectType::project);
        EXPECT_EQ(broadcasts.first().second, c.broadcast);
    }
}

// The values name the project alone, so the save itself has to find the task through its parent.
TEST_F(ProjectSaveTest, CompletingAProjectCompletesItsTasks)
{
    const QVProject plan = storedProject(QStringLiteral("plan"));
    task(QStringLiteral("t1"), QStringLiteral("plan"));
    Values values;
    values.title = QStringLiteral("plan");
    values.isActive = false;
    values.project = plan;
    await(SaveProjectUseCase(services, values).call());
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t1"))->state, QVObjectState::completed);
}
