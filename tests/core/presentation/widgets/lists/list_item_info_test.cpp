/*
 * Checks how list rows are copied and compared, and which colours and priorities the system
 * contexts give. Rows are handled through base-class pointers, so copyWith() must return an object
 * of the row's own class with its fields intact, and not a plain base row. The memo is the one
 * field the tests replace in a copy. Equality of DatesInfo is tested together with its hash, as
 * the two must agree.
 */
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/system_contexts.h"

#include <QtCore/QHash>
#include <gtest/gtest.h>

TEST(ListItemInfoTest, CopyWithANewMemoKeepsEverythingElseAndTheClass)
{
    auto task = std::make_shared<TaskItemInfo>();
    task->uuid = QStringLiteral("t1");
    task->title = QStringLiteral("Write report");
    task->memo = QStringLiteral("a long memo");
    task->hasMemo = true;
    task->cancelled = true;
    task->archived = true;
    // Only the number of entries is compared later, so null entries are enough.
    task->checklistInfoList = { nullptr, nullptr };
    task->contextInfoList = { LinkedObjectInfo {
        QVObjectType::context, QStringLiteral("Home"), QStringLiteral("home"), {} } };
    task->projectInfo = LinkedObjectInfo { QVObjectType::project, QStringLiteral("Lost › Project"), {}, 0 };
    task->datesInfo = DatesInfo { .datesTitle = QStringLiteral("today"), .status = DatesStatus::today };
    task->isSkipped = true;
    task->borderColor = 0xFF448AFF;

    // The memo is passed as a getter, which lets a call without one mean "keep the memo", as the
    // end of this test checks.
    const ListItemRef copy = task->copyWith([] { return std::optional<QString>(QStringLiteral("short")); });
    // The cast gives null if the copy has lost its class, and the fatal check after it guards the
    // reads below.
    const auto *copied = dynamic_cast<const TaskItemInfo *>(copy.get());
    ASSERT_NE(copied, nullptr);
    // The copy must be a new object, since returning the same row would pass the field checks for
    // everything but the memo.
    EXPECT_NE(copy.get(), task.get());
    EXPECT_EQ(copied->memo, QStringLiteral("short"));
    EXPECT_TRUE(copied->hasMemo);
    EXPECT_TRUE(copied->cancelled);
    EXPECT_TRUE(copied->archived);
    EXPECT_EQ(copied->checklistInfoList.size(), 2);
    EXPECT_EQ(copied->contextInfoList, task->contextInfoList);
    EXPECT_EQ(copied->projectInfo, task->projectInfo);
    EXPECT_EQ(copied->datesInfo, task->datesInfo);
    EXPECT_TRUE(copied->isSkipped);
    EXPECT_EQ(copied->borderColor, task->borderColor);

    // Without a getter the memo stays.
    EXPECT_EQ(task->copyWith()->memo, task->memo);
}

TEST(ListItemInfoTest, EveryRowClassCopiesIntoItsOwnClass)
{
    // One default row of each class that takes a new memo; a class added here is checked for its
    // type and its memo.
    const std::vector<std::shared_ptr<ListItemInfo>> rows {
        std::make_shared<TaskItemInfo>(),       std::make_shared<ProjectItemInfo>(),
        std::make_shared<FolderItemInfo>(),     std::make_shared<ContextItemInfo>(),
        std::make_shared<FileFolderItemInfo>(), std::make_shared<TimingItemInfo>(),
    };
    for (const auto &row : rows) {
        const ListItemRef copy = row->copyWith([] { return std::optional<QString>(QStringLiteral("m")); });
        // typeid on a reference to a polymorphic object gives its actual class, so the check fails
        // if a copy has the base type.
        const ListItemInfo &original = *row;
        const ListItemInfo &copied = *copy;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_EQ(copy->memo, QStringLiteral("m"));
    }
    // Attachment rows have no memo: the copy is the row field by field.
    auto image = std::make_shared<ImageItemInfo>();
    image->uuid = QStringLiteral("r1");
    image->sectionId = QStringLiteral("March 2024");
    // A getter is passed here too, but its value must not reach the copy, whose memo stays unset.
    const ListItemRef copy = image->copyWith([] { return std::optional<QString>(QStringLiteral("m")); });
    const auto *copied = dynamic_cast<const ImageItemInfo *>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->memo.has_value());
    EXPECT_EQ(copied->sectionId, image->sectionId);
}

TEST(ListItemInfoTest, DatesInfoEqualityUsesTextAndStatusOnly)
{
    const DatesInfo a { .datesTitle = QStringLiteral("1 Mar – 3 Mar"),
                        .startDate = QDateTime(QDate(2024, 3, 1), QTime(9, 0)),
                        .status = DatesStatus::overdue };
    // The start moves by an hour and an end text is added, yet a and b must stay equal: what the
    // user reads first, the title and the status, is unchanged.
    DatesInfo b = a;
    b.startDate = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    b.endDateTitle = QStringLiteral("3 Mar 18:00");
    EXPECT_EQ(a, b);
    // Equal values need equal hashes, or a QHash could miss an entry; the hash must therefore
    // leave out the same fields as the comparison.
    EXPECT_EQ(qHash(a), qHash(b));
    // A different status is enough to make them unequal, even with the same title.
    b.status = DatesStatus::other;
    EXPECT_NE(a, b);
}

TEST(ListItemInfoTest, SystemContextColours)
{
    EXPECT_EQ(SystemContexts::colorOf(QStringLiteral("aqua")), 0xFF00E5FFu);
    EXPECT_EQ(SystemContexts::colorOf(QStringLiteral("red")), 0xFFFF1744u);
    // A known priority context has no colour, which is reported as nullopt and not as some default
    // colour.
    EXPECT_EQ(SystemContexts::colorOf(QStringLiteral("priority1")), std::nullopt);
    // The pair marks the upper limit: 4 is still a priority, 5 is not.
    EXPECT_TRUE(SystemContexts::isPriorityContext(QStringLiteral("priority4")));
    EXPECT_FALSE(SystemContexts::isPriorityContext(QStringLiteral("priority5")));
}
