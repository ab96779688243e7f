/*
 * Checks how stored list orders and AI dialogs are read, saved and deleted through their
 * repositories. Two fixtures insert rows straight into the database with fixed values, then act
 * through a repository built on the same source, so each expectation can be traced to a known row.
 * Raw row counts run beside the repository reads, because only they tell a row that is gone from
 * one that is merely marked deleted.
 */
#include "core/data/database/database_errors.h"
#include "core/data/mapper/ai_dialog_mapper.h"
#include "core/data/repository/ai_dialog_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "support/reads_fixture.h"

using testing_support::await;

namespace {

class ListOrdersTest : public ReadsTest
{
protected:
    // Writes one order row without going through the repository. A null state also leaves
    // is_synced null, while a given state stores is_synced as 1, so a test can see a later change
    // of that flag. The items are one comma-separated text, such as "a,b" for two items.
    void order(QVSortingListType listType, const char *listId, const QVariant &items, const QVariant &state)
    {
        insert(QStringLiteral("Sorting"),
               { { QStringLiteral("list_type"), enumCode(listType) },
                 { QStringLiteral("list_id"), QString::fromLatin1(listId) },
                 { QStringLiteral("type"), enumCode(QVSortingType::manually) },
                 { QStringLiteral("list_items"), items },
                 { QStringLiteral("is_synced"), state.isNull() ? QVariant() : QVariant(1) },
                 { QStringLiteral("state"), state },
                 { QStringLiteral("changed_date"), 100 } });
    }
    // Counts the rows themselves, including those marked deleted.
    qint64 rowCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Sorting")).toLongLong(); }

    std::shared_ptr<SortingRepository> repository = std::make_shared<SortingDataRepository>(source);
};

TEST_F(ListOrdersTest, TheDailyPlanAndFavouritesOrdersAreMarkedDeletedOthersRemoved)
{
    // Must be set before the deletions: the offset of 5 seconds is expected in the changed date of
    // each order that is kept.
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), 5));
    order(QVSortingListType::dailyPlan, "05032024", QStringLiteral("a,b"), 0);
    order(QVSortingListType::favorites, "root_favorites", QStringLiteral("c"), 0);
    order(QVSortingListType::project, "proj", QStringLiteral("d,e"), QVariant());
    order(QVSortingListType::context, "root_contexts", QStringLiteral("f"), QVariant());

    const struct
    {
        QVSortingListType type;
        const char *listId;
        // True where deletion leaves the row in place with a deleted state, false where the row
        // itself goes.
        bool kept;
    } cases[] = { { QVSortingListType::dailyPlan, "05032024", true },
                  { QVSortingListType::favorites, "root_favorites", true },
                  { QVSortingListType::project, "proj", false },
                  { QVSortingListType::context, "root_contexts", false } };
    for (const auto &c : cases) {
        const QString listId = QString::fromLatin1(c.listId);
        // Proves that the order could be read before the deletion, so an empty result afterwards
        // is due to the deletion and not to a wrong id or type.
        ASSERT_TRUE(await(repository->getSorting(listId, c.type))) << c.listId;
        await(repository->deleteSorting(listId, c.type));
        const std::optional<QVSorting> after = await(repository->getSorting(listId, c.type));
        ASSERT_EQ(after.has_value(), c.kept) << c.listId;
        if (!c.kept)
            continue;
        EXPECT_EQ(after->state, QVObjectState::deleted);
        // The row was inserted with is_synced 1, so false here shows that marking it deleted also
        // resets the flag.
        EXPECT_EQ(after->isSynced, false);
        EXPECT_EQ(after->changedDate, now().addSecs(5));
        // Marking an order deleted keeps its items: "a,b" gives 1 + 1 = 2 for the daily plan, and
        // "c" gives 1 + 0 = 1 for the favourites.
        EXPECT_EQ(after->listItems->size(), 1 + int(c.type == QVSortingListType::dailyPlan));
    }
    // Four rows went in and two were removed; the two marked ones still count.
    EXPECT_EQ(rowCount(), 2);
    // Another list of the same id but another type is not touched.
    EXPECT_FALSE(await(repository->getSorting(QStringLiteral("proj"), QVSortingListType::folder)));
}

TEST_F(ListOrdersTest, StoringAnOrderAgainUpdatesItsRow)
{
    order(QVSortingListType::checklist, "task-1", QStringLiteral(""), QVariant());
    std::optional<QVSorting> stored =
        await(repository->getSorting(QStringLiteral("task-1"), QVSortingListType::checklist));
    ASSERT_TRUE(stored);
    // An order stored without items has an empty item list.
    EXPECT_EQ(stored->listItems, QStringList());
    // A null state column is read as no state, not as the active one.
    EXPECT_EQ(stored->state, std::nullopt);

    // The copy carries the internal id of the row that was read, which is what ties the save to
    // that row.
    QVSorting changed = *stored;
    changed.listItems = QStringList { QStringLiteral("x"), QStringLiteral("y") };
    changed.changedDate = now();
    // Saving returns the row id. The same id together with a count of 1 shows an update in place,
    // not a delete and a new insert or a second row.
    EXPECT_EQ(await(repository->saveSorting(changed)), *stored->internalId);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(
        await(repository->getSorting(QStringLiteral("task-1"), QVSortingListType::checklist))->listItems,
        (QStringList { "x", "y" }));
}

TEST_F(ListOrdersTest, AStaleOrderNeverOverwritesAnotherListsOrder)
{
    // An order read before the data was cleared; its row id now belongs to another list's order.
    order(QVSortingListType::project, "old", QStringLiteral("a"), QVariant());
    const std::optional<QVSorting> stale =
        await(repository->getSorting(QStringLiteral("old"), QVSortingListType::project));
    ASSERT_TRUE(stale);
    exec(QStringLiteral("DELETE FROM Sorting"));
    // SQLite keeps the highest id handed out in sqlite_sequence. Without clearing it, the next
    // insert would get a fresh id and the clash this test needs would not arise.
    exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'Sorting'"));
    order(QVSortingListType::project, "other", QStringLiteral("b"), QVariant());
    // Guards the setup: the rest proves something only if the new row really has the id held by
    // the stale order.
    ASSERT_EQ(scalar(QStringLiteral("SELECT internal_id FROM Sorting")).toLongLong(), *stale->internalId);

    QVSorting changed = *stale;
    changed.listItems = QStringList { QStringLiteral("z") };
    // The row id exists, but its row belongs to "other" and not to "old", so matching on the id
    // alone would wrongly succeed.
    EXPECT_THROW(await(repository->saveSorting(changed)), ObjectNotFoundException);
    EXPECT_EQ(await(repository->getSorting(QStringLiteral("other"), QVSortingListType::project))->listItems,
              QStringList { "b" });
}

class AiDialogsTest : public ReadsTest
{
protected:
    // Stores a dialog with a single response and one citation, using the question as uuid and
    // title too, and returns the row id. The creation date is 50 for every dialog, so only the
    // changed date can set them apart.
    qint64 dialog(const char *question, qint64 changed)
    {
        return insert(QStringLiteral("AiDialog"),
                      { { QStringLiteral("uuid"), QString::fromLatin1(question) },
                        { QStringLiteral("title"), QString::fromLatin1(question) },
                        { QStringLiteral("dialog_data"),
                          AiDialogMapper::encodeResponses({ { QString::fromLatin1(question),
                                                              QStringLiteral("An answer"),
                                                              { QStringLiteral("src") } } }) },
                        { QStringLiteral("creation_date"), 50 },
                        { QStringLiteral("changed_date"), changed } });
    }
    qint64 rowCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AiDialog")).toLongLong(); }

    std::shared_ptr<AiDialogRepository> repository = std::make_shared<AiDialogDataRepository>(source);
};

TEST_F(AiDialogsTest, TitlesNewestFirstReadingAndDeleting)
{
    // The insertion order differs from the date order, so sorting by row id in either direction
    // would fail: by date the result is 300, 200, 100.
    const qint64 old = dialog("old", 100);
    const qint64 newest = dialog("newest", 300);
    const qint64 middle = dialog("middle", 200);

    const QList<AiDialogRepository::AiDialogTitle> titles = await(repository->getAiDialogTitles());
    ASSERT_EQ(titles.size(), 3);
    // A title entry holds the row id, the title and the changed date, here 300 and not the
    // creation date of 50.
    EXPECT_EQ(titles.at(0),
              std::make_tuple(newest, QStringLiteral("newest"), DateTimeExt::fromSecondsSinceEpoch(300)));
    EXPECT_EQ(std::get<0>(titles.at(1)), middle);
    EXPECT_EQ(std::get<0>(titles.at(2)), old);

    const std::optional<AiDialogData> read = await(repository->getAiDialogById(middle));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, QStringLiteral("middle"));
    ASSERT_EQ(read->responses.size(), 1);
    EXPECT_EQ(read->responses.first().citations, QStringList { "src" });
    EXPECT_FALSE(await(repository->getAiDialogById(999)));

    await(repository->deleteAiDialogById(middle));
    EXPECT_FALSE(await(repository->getAiDialogById(middle)));
    // Deleting a dialog removes its row outright, leaving two of three, with no deleted mark kept.
    EXPECT_EQ(rowCount(), 2);
    await(repository->deleteAllAiDialogs());
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(AiDialogsTest, OnlyConversationsAreSaved)
{
    AiDialogData conversation({ { QStringLiteral("Why?"), QStringLiteral("Because."), {} } }, now());
    conversation.uuid = QStringLiteral("c-1");
    conversation.changedDate = now();
    const qint64 id = await(repository->saveObject(conversation));
    // No title was set on the conversation, so the one stored comes from its first question.
    EXPECT_EQ(await(repository->getAiDialogById(id))->title, QStringLiteral("Why?"));

    // The save accepts this object at compile time, so the refusal can only come at run time.
    QVTask task;
    task.uuid = QStringLiteral("t");
    EXPECT_THROW(await(repository->saveObject(task)), UnimplementedError);
    // Still only the conversation: the refused save wrote nothing.
    EXPECT_EQ(rowCount(), 1);
}

} // namespace
