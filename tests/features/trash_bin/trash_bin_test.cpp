/*
 * Checks restoring deleted objects and the list that shows them, from the use case up to the
 * themed screen. Deleted rows are built from gone(), which sets the state and the change date, and
 * with() adds parents or a status on top. Restore tests run RestoreObjectUseCase and then read the
 * tables with plain SQL, so they see what was stored. Tests about announcements listen on the
 * fixture's notifier, the one the use case is given, and must do so before the restore. The list
 * tests go through the bloc or the whole screen.
 */
#include "core/common/localization/localization.h"
#include "core/data/datasource/data_source_trash_bin_reads.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_header.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/list_page.h"
#include "features/trash_bin/get_trash_bin_list_use_case.h"
#include "features/trash_bin/restore_object_use_case.h"
#include "features/trash_bin/trash_bin_bloc.h"
#include "features/trash_bin/trash_bin_placeholder.h"
#include "features/trash_bin/trash_bin_screen.h"
#include "internal/object_list_wiring.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace {

// The state column of a deleted object; a restored one has 0 and a completed one 2.
const QVariant deleted = 1;

class TrashBinTest : public DailyPlanTest
{
protected:
    TrashBinDependencies services()
    {
        // The members are given by position, so their order has to follow the struct's.
        return { std::make_shared<DataSourceTrashBinReads>(source),
                 std::make_shared<DataTransactionRunner>(source),
                 changes,
                 ObjectListWiring::rows(),
                 [](const QDateTime &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); },
                 {} };
    }
    // Runs the use case to its end. A failure leaves await() as an exception, which the test of a
    // failing save relies on.
    void restore(QVObjectType type, const QString &uuid)
    {
        testing_support::await(RestoreObjectUseCase(services().transactions, changes, type, uuid).call());
    }
    int state(const QString &table, const QString &uuid)
    {
        // A table name cannot be a bound parameter, so it is put into the text, while the uuid is
        // bound.
        return scalar(QStringLiteral("SELECT state FROM \"%1\" WHERE uuid = ?").arg(table), { uuid }).toInt();
    }
    // Deleted at `day` of March 2024 (the change date is an instant).
    ColumnMap gone(int day = 4, ColumnMap extra = {})
    {
        extra.insert(QStringLiteral("state"), deleted);
        extra.insert(QStringLiteral("changed_date"), instant(at(day, 10)));
        return extra;
    }
    // Calls can be nested, so a test can stack a parent and then a status on gone().
    static ColumnMap with(ColumnMap map, const QString &key, const QVariant &value)
    {
        map.insert(key, value);
        return map;
    }
};

} // namespace

TEST_F(TrashBinTest, RestoringAFolderBringsBackItsDeletedContentButNotArchivedOnes)
{
    // The tree is root > sub > project > tasks, all deleted, with an archived (status 1) folder,
    // project and task hung in between. Those three must stay deleted although their parents come
    // back.
    object(QStringLiteral("Folder"), QStringLiteral("root"), gone());
    object(QStringLiteral("Folder"), QStringLiteral("sub"), with(gone(), "parent_id", ref("Folder", "root")));
    object(QStringLiteral("Folder"), QStringLiteral("sub-archived"),
           with(with(gone(), "parent_id", ref("Folder", "root")), "status", 1));
    object(QStringLiteral("Project"), QStringLiteral("project"),
           with(gone(), "parent_id", ref("Folder", "sub")));
    object(QStringLiteral("Project"), QStringLiteral("project-archived"),
           with(with(gone(), "parent_id", ref("Folder", "root")), "status", 1));
    // Lies outside the folder tree; it comes back because restored tasks carry it.
    object(QStringLiteral("Context"), QStringLiteral("ctx"), gone());
    const qint64 taskId = task(QStringLiteral("task"), with(gone(), "parent_id", ref("Project", "project")));
    link(QStringLiteral("Task"), taskId, { QStringLiteral("ctx") });
    task(QStringLiteral("task-archived"),
         with(with(gone(), "parent_id", ref("Project", "project")), "status", 1));
    insert(QStringLiteral("Checklist"),
           { { "uuid", "item" },
             { "title", "item" },
             { "state", 1 },
             { "parent_id", taskId },
             { "changed_date", 100 } });
    // Tasks restored together: each brings back its own items; a series whose day has none brings
    // back those of the day an item changed last.
    const qint64 secondId =
        task(QStringLiteral("task-2"), with(gone(), "parent_id", ref("Project", "project")));
    link(QStringLiteral("Task"), secondId, { QStringLiteral("ctx") });
    recurring(QStringLiteral("series"), { at(5, 9), at(5, 10) }, Repetition(RepetitionType::daily),
              with(gone(), "parent_id", ref("Project", "project")));
    // Checklist rows name their task by its internal id, so the id is read back by uuid.
    const qint64 seriesId =
        scalar(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = 'series'")).toLongLong();
    // The null day belongs to an item of a one-off task. The series stands on the 5th and its item
    // on the 2nd, so that item can only come back as the latest one.
    for (const auto &[uuid, parent, day] :
         { std::tuple { "item-2", secondId, QVariant() },
           std::tuple { "series-item", seriesId, QVariant(instant(at(2))) } })
        insert(QStringLiteral("Checklist"),
               { { "uuid", uuid },
                 { "title", uuid },
                 { "state", 1 },
                 { "parent_id", parent },
                 { "changed_date", 100 },
                 { "task_date", day } });

    QList<int> announced;
    QObject context;
    // One change can carry several kinds, so they are collected one by one, as numbers that can be
    // sorted.
    changes->listen(&context, [&](const DataChange &change) {
        for (const QVObjectType type : change.kinds())
            announced.append(int(type));
    });
    restore(QVObjectType::folder, QStringLiteral("root"));

    for (const auto &[table, uuid] : QList<std::pair<QString, QString>> { { "Folder", "root" },
                                                                          { "Folder", "sub" },
                                                                          { "Project", "project" },
                                                                          { "Task", "task" },
                                                                          { "Context", "ctx" },
                                                                          { "Checklist", "item" },
                                                                          { "Task", "task-2" },
                                                                          { "Task", "series" },
                                                                          { "Checklist", "item-2" },
                                                                          { "Checklist", "series-item" } })
        EXPECT_EQ(state(table, uuid), 0) << uuid.toStdString();
    // Two tasks share the restored context, and each must end with exactly one link to it, neither
    // lost nor doubled.
    for (const qint64 id : { taskId, secondId })
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM Contexts_Tasks WHERE task_id = ?"), { id }).toInt(),
            1);
    for (const auto &[table, uuid] : QList<std::pair<QString, QString>> {
             { "Folder", "sub-archived" }, { "Project", "project-archived" }, { "Task", "task-archived" } })
        EXPECT_EQ(state(table, uuid), 1) << uuid.toStdString();
    // The restore changed the row locally, so it has to count as not synced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT is_synced FROM Task WHERE uuid = 'task'")).toInt(), 0);
    // One broadcast per restored kind, after the commit.
    std::sort(announced.begin(), announced.end());
    // The kinds stand in the enum's numeric order, as the sort leaves them. Each appears once,
    // although two folders, three tasks and three checklist items came back.
    EXPECT_EQ(announced,
              (QList<int> { int(QVObjectType::folder), int(QVObjectType::context), int(QVObjectType::project),
                            int(QVObjectType::task), int(QVObjectType::checklist) }));
}

TEST_F(TrashBinTest, RestoringOneChildReactivatesItsAncestorsOnly)
{
    object(QStringLiteral("Folder"), QStringLiteral("folder"), gone());
    object(QStringLiteral("Project"), QStringLiteral("project"),
           with(with(gone(), "parent_id", ref("Folder", "folder")), "completion_date", wallClock(at(1))));
    // gone() has written state 1, so the completed state is set afterwards; the completion date is
    // already there.
    exec(QStringLiteral("UPDATE Project SET state = 2 WHERE uuid = 'project'")); // completed, not deleted
    task(QStringLiteral("wanted"), with(gone(), "parent_id", ref("Project", "project")));
    task(QStringLiteral("sibling"), with(gone(), "parent_id", ref("Project", "project")));
    object(QStringLiteral("Context"), QStringLiteral("top"), gone());
    // The contexts form the chain top > middle > leaf, with other-child as a second branch below
    // top.
    object(QStringLiteral("Context"), QStringLiteral("middle"),
           with(gone(), "parent_id", ref("Context", "top")));
    object(QStringLiteral("Context"), QStringLiteral("leaf"),
           with(gone(), "parent_id", ref("Context", "middle")));
    object(QStringLiteral("Context"), QStringLiteral("other-child"),
           with(gone(), "parent_id", ref("Context", "top")));

    restore(QVObjectType::task, QStringLiteral("wanted"));
    // Two levels up, to see that the walk does not end at the direct parent.
    restore(QVObjectType::context, QStringLiteral("leaf"));

    EXPECT_EQ(state("Task", "wanted"), 0);
    // Sibling and other-child hang below parents that were restored. An ancestor brought back for
    // the sake of one child must not pull its other content along, unlike a folder that is
    // restored itself.
    EXPECT_EQ(state("Task", "sibling"), 1);
    EXPECT_EQ(state("Project", "project"), 0); // a completed ancestor is reactivated too
    EXPECT_EQ(state("Folder", "folder"), 0);
    EXPECT_EQ(state("Context", "top"), 0);
    EXPECT_EQ(state("Context", "middle"), 0);
    EXPECT_EQ(state("Context", "other-child"), 1);
}

TEST_F(TrashBinTest, AFailureHalfWayLeavesEverythingDeleted)
{
    object(QStringLiteral("Folder"), QStringLiteral("folder"), gone());
    object(QStringLiteral("Project"), QStringLiteral("project"),
           with(gone(), "parent_id", ref("Folder", "folder")));
    object(QStringLiteral("Context"), QStringLiteral("ctx"), gone());
    const qint64 taskId = task(QStringLiteral("task"), with(gone(), "parent_id", ref("Project", "project")));
    link(QStringLiteral("Task"), taskId, { QStringLiteral("ctx") });
    // The task's own save fails, after its folder, project and context were saved.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Task WHEN NEW.uuid = 'task' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Counted from before the restore, so that an announcement sent ahead of the failure would
    // show.
    int announced = 0;
    QObject context;
    changes->listen(&context, [&](const DataChange &) { ++announced; });

    // The trigger's abort fails the UPDATE, and the error reaches the test as an exception.
    EXPECT_ANY_THROW(restore(QVObjectType::task, QStringLiteral("task")));
    // All four are still at 1, so the saves that came before the failing one were rolled back with
    // it.
    for (const auto &[table, uuid] : QList<std::pair<QString, QString>> {
             { "Folder", "folder" }, { "Project", "project" }, { "Task", "task" }, { "Context", "ctx" } })
        EXPECT_EQ(state(table, uuid), 1) << uuid.toStdString();
    // Without a commit there is nothing to announce; a broadcast here would make listeners reload
    // for a change that never happened.
    EXPECT_EQ(announced, 0);
}

TEST_F(TrashBinTest, ARecurringTaskRestoresTheChecklistOfItsDayOrOfTheLatestDay)
{
    const Repetition daily(RepetitionType::daily);
    recurring(QStringLiteral("series"), { at(5, 9), at(5, 10) }, daily, gone());
    const qint64 id =
        scalar(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = 'series'")).toLongLong();
    // Stores a deleted item whose day and change date are the same, so the item changed last is
    // also the one of the latest day.
    const auto item = [&](const char *uuid, const QDateTime &day) {
        insert(QStringLiteral("Checklist"),
               { { "uuid", uuid },
                 { "title", uuid },
                 { "state", 1 },
                 { "parent_id", id },
                 { "changed_date", instant(day) },
                 { "task_date", instant(day) } });
    };
    // Neither item lies on the 5th, the day of the series, so the choice falls on the latest day:
    // the item of the 3rd comes back and that of the 2nd stays deleted.
    item("older", at(2));
    item("latest", at(3));
    restore(QVObjectType::task, QStringLiteral("series"));
    EXPECT_EQ(state("Checklist", "latest"), 0);
    EXPECT_EQ(state("Checklist", "older"), 1);
}

TEST_F(TrashBinTest, ListsDeletedObjectsByDayInPagesAndARestoreGoesBackToTheFirstPage)
{
    // t00 to t19 were deleted on the 4th, t20 to t26 and the folder on the 3rd: 28 rows, 20 on one
    // day and 8 on the other.
    for (int i = 0; i < 27; ++i)
        task(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), gone(i < 20 ? 4 : 3));
    object(QStringLiteral("Folder"), QStringLiteral("folder"), gone(3));

    TrashBinBloc bloc(services());
    bloc.add(TrashBinRequestDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    // The first page holds the 20 rows of the 4th and 5 of the 3rd, so the second section starts
    // at index 20 and is cut by the page's end.
    EXPECT_EQ(bloc.state().items.size(), 25);
    ASSERT_EQ(bloc.state().sections.size(), 2);
    EXPECT_EQ(bloc.state().sections[0].title, QStringLiteral("2024-03-04"));
    EXPECT_EQ(bloc.state().sections[1].startIndex, 20);

    bloc.add(TrashBinLoadMoreDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    ASSERT_EQ(bloc.state().items.size(), 28);
    QSet<QString> seen;
    for (const ListItemRef &row : bloc.state().items)
        seen.insert(row->uuid);
    EXPECT_EQ(seen.size(), 28); // nothing twice, nothing lost
    // The second page goes on within the 3rd, so its rows join the section already there and do
    // not open a third.
    EXPECT_EQ(bloc.state().sections.size(), 2);

    bloc.add(TrashBinRestoreObjectEvent { QVObjectType::task, QStringLiteral("t00") });
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    // 27 objects are left, so 25 rows mean that the list went back to its first page; reloading as
    // far as before would have shown all 27.
    EXPECT_EQ(bloc.state().items.size(), 25);
    EXPECT_EQ(state("Task", "t00"), 0);
}

TEST_F(TrashBinTest, ScreenShowsDaysAndThePlaceholderWhenEmpty)
{
    {
        // The bin is still empty; the block destroys this screen before anything is stored for the
        // next one.
        TrashBinScreen screen(services());
        screen.resize(640, 480);
        screen.show();
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return screen.findChild<TrashBinPlaceholder *>() != nullptr; }));
    }
    // The project was deleted on the 3rd and both tasks on the 5th, which makes the two sections
    // expected below.
    object(QStringLiteral("Project"), QStringLiteral("Old project"), gone(3));
    task(QStringLiteral("Deleted today"), gone(5));
    task(QStringLiteral("Also today"), gone(5));
    TrashBinScreen screen(services());
    screen.resize(640, 480);
    screen.show();
    // The condition tests bloc() for null before it looks at the state, so the wait also covers a
    // screen without a bloc.
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen.bloc() && !screen.bloc()->state().isLoading; }));
    EXPECT_EQ(screen.bloc()->state().sections.size(), 2);
    // Gives the list time to finish its transition before the picture is taken.
    QTest::qWait(1000);
    EXPECT_TRUE(screen.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("trash_bin.png"))));
}

// In a themed window: the bin has its title above the days, a deleted task shows the bin's glyph
// where open tasks have their check box, and the empty bin says so as the other empty lists do.
TEST_F(TrashBinTest, TheBinShowsItsTitleDeletedTasksWithoutACheckBoxAndAPlainEmptyText)
{
    // Declared before the screens that carry its theme, so that it outlives them.
    ThemeHolder holder;
    holder.setTheme(AppThemes::light());
    {
        TrashBinScreen empty(services());
        holder.carry(&empty);
        empty.resize(640, 480);
        empty.show();
        // Filled inside the wait; after the assertion it points to the visible label, valid until
        // the block ends.
        QLabel *text = nullptr;
        ASSERT_TRUE(testing_support::waitUntil([&] {
            text = empty.findChild<QLabel *>(QStringLiteral("TrashBinPlaceholderText"));
            return text && text->isVisible();
        }));
        EXPECT_EQ(text->text(), translate(QStringLiteral("trash_is_empty")));
        EXPECT_GE(text->font().pixelSize(), 18);
        EXPECT_GE(text->font().weight(), QFont::Bold);
        // The leading FF is the alpha, so the text must be opaque and nearly black, set in the
        // label's own palette.
        EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF070707));
    }
    task(QStringLiteral("Deleted today"), gone(5));
    TrashBinScreen screen(services());
    holder.carry(&screen);
    screen.resize(640, 480);
    screen.show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen.bloc() && !screen.bloc()->state().isLoading; }));
    // Headers and glyphs are filtered by visibility below, so the cross-fade has to be over first,
    // with 200 ms to spare.
    QTest::qWait(ListPage::crossFadeMs + 200);
    QStringList titles;
    for (ListHeader *header : screen.findChildren<ListHeader *>())
        if (header->isVisible())
            titles.append(header->title());
    // Comparing the whole list also proves that no second title is visible.
    EXPECT_EQ(titles, QStringList { translate(QStringLiteral("trash_bin")) });
    BaseListItem *row = nullptr;
    // task() uses its first argument as the uuid, so the row can be looked up by that text.
    for (BaseListItem *shown : screen.findChildren<BaseListItem *>())
        if (shown->fields().uuid == QStringLiteral("Deleted today"))
            row = shown;
    ASSERT_NE(row, nullptr);
    QList<QChar> glyphs;
    // Hidden views are passed over, since the check is about what the row shows. The first visible
    // glyph has to be the bin's.
    for (GlyphView *glyph : row->findChildren<GlyphView *>())
        if (glyph->isVisible())
            glyphs.append(glyph->glyph());
    ASSERT_FALSE(glyphs.isEmpty());
    EXPECT_EQ(glyphs.first(), QChar(0xE839));
    holder.setTheme(AppThemes::dark());
}
