/*
 * Checks how linking a resource to a task, and unlinking it again, changes both the link and the
 * sync state of the task. SetUp stores one resource and builds the helper on a transaction runner
 * over the fixture's source; the tests then look at the links through linkedTo() and at the task
 * through read(). The base SetUp has to run first because it initialises the database.
 */
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/util/resource_helper.h"
#include "repository_fixture.h"

using testing_support::await;

namespace {

class ResourceHelperTest : public RepositoryTest
{
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        helper.emplace(std::make_shared<DataTransactionRunner>(source));
        resource.uuid = QStringLiteral("r");
        // The row id has to be kept: attachResource throws for a resource without one.
        resource.internalId = await(source->saveObject(resource));
    }
    QStringList linkedTo(qint64 taskId)
    {
        QStringList uuids;
        for (const QVResource &linked : await(ResourceDataRepository(source).getResourcesByParent(
                 taskId, QVObjectType::task, std::nullopt)))
            uuids.append(linked.uuid);
        return uuids;
    }

    QVResource resource { QVResourceType::file, at(1), QStringLiteral("{}"), std::nullopt };
    std::optional<ResourceHelper> helper;
};

TEST_F(ResourceHelperTest, LinkingMarksTheTaskChanged)
{
    const QVTask synced = stored(task(QStringLiteral("synced"), QStringLiteral("vorn_box")));
    QVTask pending = task(QStringLiteral("pending"), QStringLiteral("vorn_box"));
    pending.syncFields = SyncFields { QStringLiteral("title") };
    pending = stored(pending);
    // stored() has marked the task synchronised, so the flag is cleared by SQL. The task then has
    // a title change that is still waiting.
    exec(QStringLiteral("UPDATE Task SET is_synced = 0 WHERE uuid = 'pending'"));

    const struct
    {
        const QVTask &owner;
        QStringList syncFields;
    } cases[] = {
        { synced, { "uuid", "changed_date", "resources" } },
        { pending, { "uuid", "changed_date", "resources", "title" } },
    };
    // A synchronised task starts with the three names of this change, while the pending one keeps
    // title as well. The change date is the time corrected by the server difference, 12:00:30, not
    // the 12:00:00 of the fixed clock.
    for (const auto &c : cases) {
        await(helper->attachResource(resource, c.owner.uuid));
        const QVTask attached = read<QVTask>(c.owner.uuid);
        EXPECT_EQ(linkedTo(*c.owner.internalId), QStringList { "r" });
        EXPECT_EQ(names(attached.syncFields), c.syncFields);
        EXPECT_FALSE(attached.isSynced);
        EXPECT_EQ(attached.changedDate, correctedNow());
    }

    // Unlinking by row id; the task is now unsynchronised, so its waiting names stay.
    await(helper->detachResource(resource, QVObjectType::task, std::nullopt, *synced.internalId));
    EXPECT_TRUE(linkedTo(*synced.internalId).isEmpty());
    EXPECT_EQ(names(read<QVTask>(QStringLiteral("synced")).syncFields),
              (QStringList { "uuid", "changed_date", "resources" }));
    // The same by uuid, with no row id given.
    await(helper->detachResource(resource, QVObjectType::task, QStringLiteral("pending")));
    EXPECT_TRUE(linkedTo(*pending.internalId).isEmpty());
}

TEST_F(ResourceHelperTest, MissingOwnersAndUnstoredAttachments)
{
    // An owner that does not exist is passed over without an exception.
    await(helper->attachResource(resource, QStringLiteral("missing")));
    await(helper->detachResource(resource, QVObjectType::task, QStringLiteral("missing")));

    const QVTask target = stored(task(QStringLiteral("t"), QStringLiteral("vorn_box")));
    QVResource unstored = resource;
    unstored.internalId = std::nullopt;
    // The refused call leaves nothing behind: there is no link, and the task still counts as
    // synchronised.
    EXPECT_THROW(await(helper->attachResource(unstored, QStringLiteral("t"))), UnstoredObjectException);
    EXPECT_TRUE(linkedTo(*target.internalId).isEmpty());
    EXPECT_TRUE(read<QVTask>(QStringLiteral("t")).isSynced);
    // A timing is not accepted as the owner of a resource.
    EXPECT_THROW(await(helper->detachResource(resource, QVObjectType::timing, QStringLiteral("t"))),
                 UnsupportedObjectTypeException);
}

} // namespace
