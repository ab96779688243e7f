#include "core/domain/repository/sorting_repository.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/common/list_order_saver.h"
#include "features/lists/project/get_project_info_use_case.h"
#include "support/project_lists_fixture.h"

using testing_support::await;

namespace {

class ProjectContentTest : public ProjectListsTest
{
protected:
    QMap<QString, QStringList> content(const QString &uuid)
    {
        GetProjectListUseCase useCase(uuid, listDependencies());
        last = await(useCase.call());
        return sectionsOf(*last);
    }
    std::shared_ptr<const ProjectItemInfo> header(const QString &uuid)
    {
        return await(GetProjectInfoUseCase(uuid, listDependencies().projects).call());
    }
    const TaskItemInfo &row(int index) const
    {
        return dynamic_cast<const TaskItemInfo &>(*last->items.at(index));
    }

    std::shared_ptr<const ListInfo> last;
};

TEST_F(ProjectContentTest, SectionsOfAProjectByTheStateOfItsTasks)
{
    project("empty");
    project("all_done");
    taskIn("all_done", "done", completed());
    taskIn("all_done", "cancelled", withStatus(QVObjectStatus::cancelled));
    project("garden");
    taskIn("garden", "dig");
    taskIn("garden", "archived_task", withStatus(QVObjectStatus::archived));
    project("old", withStatus(QVObjectStatus::archived));
    taskIn("old", "old_open", withStatus(QVObjectStatus::archived));
    taskIn("old", "old_done", with(completed(), withStatus(QVObjectStatus::archived)));
    taskIn("old", "old_plain");

    EXPECT_TRUE(content("empty").isEmpty());
    EXPECT_TRUE(last->items.isEmpty());

    EXPECT_EQ(content("all_done").keys(), QStringList { "completed" });
    EXPECT_EQ(last->sections.at(0).startIndex, 0);
    EXPECT_EQ(sorted(content("all_done").value("completed")), (QStringList { "cancelled", "done" }));

    // Archived tasks only in an archived project.
    EXPECT_EQ(content("garden"), (QMap<QString, QStringList> { { "active", { "dig" } } }));
    EXPECT_EQ(sorted(content("old").value("active")), (QStringList { "old_open", "old_plain" }));
    EXPECT_EQ(content("old").value("completed"), QStringList { "old_done" });
    EXPECT_EQ(last->sections.at(1).startIndex, 2);
}

TEST_F(ProjectContentTest, HeaderRowAndAnUnknownUuid)
{
    project("garden", { { "memo", "plant" }, { "favorite", 1 }, { "icon_id", 7 } });
    const auto info = header("garden");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "garden");
    EXPECT_TRUE(info->isFavorite);
    EXPECT_TRUE(info->hasMemo);
    EXPECT_EQ(info->iconId, 7);
    EXPECT_EQ(info->subtitle, QString());

    // An unknown uuid: no header, and no rows (tasks reach their project through its row).
    EXPECT_FALSE(header("ghost"));
    EXPECT_TRUE(content("ghost").isEmpty());
}

TEST_F(ProjectContentTest, StoredOrderAndHiddenParentsOfTheBuiltInProjects)
{
    project("garden");
    for (const char *uuid : { "a", "b", "c" }) {
        taskIn("garden", uuid);
        taskIn("1_step_actions", QStringLiteral("one_") + uuid);
        task(QStringLiteral("inbox_") + uuid);
    }
    await(ListOrderSaver::fromLocator()->saveManualOrder(QVSortingListType::project, "garden",
                                                         { "c", "a", "b" }));
    await(ListOrderSaver::fromLocator()->saveManualOrder(QVSortingListType::project, "vorn_box",
                                                         { "inbox_b", "inbox_c", "inbox_a" }));
    EXPECT_EQ(content("garden").value("active"), (QStringList { "c", "a", "b" }));
    EXPECT_FALSE(row(0).hideParent);
    ASSERT_TRUE(row(0).projectInfo);
    EXPECT_EQ(row(0).projectInfo->uuid, "garden");

    EXPECT_EQ(content("vorn_box").value("active"), (QStringList { "inbox_b", "inbox_c", "inbox_a" }));
    EXPECT_TRUE(row(0).hideParent);
    content("1_step_actions");
    EXPECT_TRUE(row(0).hideParent);
}

TEST_F(ProjectContentTest, OneReadTakesAsManyStatementsForManyTasksAsForFew)
{
    project("garden");
    const auto statements = [this] {
        const quint64 before = source->executor().statementCount();
        content("garden");
        return source->executor().statementCount() - before;
    };
    int added = 0;
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i, ++added) {
            const QString n = QString::number(added);
            const qint64 id = taskIn("garden", "t" + n, { { "memo", "m" } });
            link("Task", id, { "priority1" });
            if (i % 3 == 0)
                taskIn("garden", "d" + n, completed());
        }
    };
    add(10);
    const quint64 few = statements();
    add(300);
    EXPECT_EQ(content("garden").value("active").size(), 310);
    EXPECT_EQ(statements(), few);
}

} // namespace
