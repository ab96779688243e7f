/*
 * Checks how attachments are linked to tasks, found by folder or kind, and counted or summed by
 * size. Rows are inserted directly with chosen states and metadata, then read through a repository
 * on the same database. State filtering differs between the reads, which is why most tests plant a
 * deleted attachment beside active ones. Results are compared by uuid, and link rows are counted
 * raw where duplicates matter.
 */
#include "core/data/database/database_errors.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/unknown_enum_code_exception.h"
#include "support/reads_fixture.h"

using testing_support::await;

namespace {

class ResourceStorageTest : public ReadsTest
{
protected:
    // Inserts an attachment and returns its row id. An empty folder uuid leaves parent_id null,
    // which places the attachment in the root. State 1 is the deleted state, and the default size
    // of 10 shows up in the sums of the size test.
    qint64 resource(const QString &uuid, QVResourceType type, const QString &fileFolder = {}, int state = 0,
                    const QVariant &size = 10)
    {
        // A null size leaves fileSize out of the JSON altogether, unlike a size of 0, which is
        // written as a number. A size of 1000 gives {"fileName":"x","fileSize":1000}.
        const QString metadata = size.isNull()
            ? QStringLiteral("{\"fileName\":\"x\"}")
            : QStringLiteral("{\"fileName\":\"x\",\"fileSize\":%1}").arg(size.toLongLong());
        return insert(QStringLiteral("Resource"),
                      { { QStringLiteral("uuid"), uuid },
                        { QStringLiteral("type"), enumCode(type) },
                        { QStringLiteral("parent_id"),
                          fileFolder.isEmpty() ? QVariant() : ref(QStringLiteral("FileFolder"), fileFolder) },
                        { QStringLiteral("metadata"), metadata },
                        { QStringLiteral("changed_date"), 100 },
                        { QStringLiteral("creation_date"), 100 },
                        { QStringLiteral("state"), state } });
    }
    void fileFolder(const QString &uuid)
    {
        insert(QStringLiteral("FileFolder"),
               { { QStringLiteral("uuid"), uuid },
                 { QStringLiteral("title"), uuid },
                 { QStringLiteral("state"), 0 },
                 { QStringLiteral("type"), 0 },
                 { QStringLiteral("changed_date"), 100 },
                 { QStringLiteral("creation_date"), 100 } });
    }
    // Counts link rows directly, so a duplicate shows even if a read through the repository would
    // not reveal it.
    qint64 linkCount()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Resources_Objects")).toLongLong();
    }

    std::shared_ptr<ResourceRepository> repository = std::make_shared<ResourceDataRepository>(source);
};

TEST_F(ResourceStorageTest, LinksBetweenAttachmentsAndTasks)
{
    const qint64 taskId = task(QStringLiteral("t"));
    const qint64 otherTask = task(QStringLiteral("other"));
    const qint64 image = resource(QStringLiteral("image"), QVResourceType::image);
    const qint64 pdf = resource(QStringLiteral("pdf"), QVResourceType::pdf);
    const qint64 removed = resource(QStringLiteral("removed"), QVResourceType::image, {}, 1);

    // Whatever object type the caller names, links belong to tasks; a second link is not stored.
    await(repository->saveResourceRelation(taskId, QVObjectType::project, image));
    // Repeats the link stored just before under another object type, so it must add no row.
    await(repository->saveResourceRelation(taskId, QVObjectType::task, image));
    await(repository->saveResourceRelation(taskId, QVObjectType::task, pdf));
    await(repository->saveResourceRelation(taskId, QVObjectType::task, removed));
    await(repository->saveResourceRelation(otherTask, QVObjectType::task, image));
    // Five saves leave four rows: three attachments on the first task and one on the other.
    EXPECT_EQ(linkCount(), 4);
    // Code 3 is the one stored for a task, and the very first save, which named a project, has it
    // as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Resources_Objects WHERE object_type = 3")).toInt(),
              4);

    // This read does not filter by state, so the deleted attachment is listed too.
    EXPECT_EQ(uuids(await(repository->getResourcesByParent(taskId, QVObjectType::task))),
              (QStringList { "image", "pdf", "removed" }));
    EXPECT_EQ(
        uuids(await(repository->getResourcesByParent(taskId, QVObjectType::task, QVResourceType::image))),
        (QStringList { "image", "removed" }));
    // With a state filter only the image and the pdf remain of the three linked attachments.
    EXPECT_EQ(
        await(repository->getResourceCountByParent(taskId, QVObjectType::task, { QVObjectState::active })),
        2);
    // An empty state list is refused as an error instead of being taken as "no filter" or as a
    // count of 0.
    EXPECT_THROW(await(repository->getResourceCountByParent(taskId, QVObjectType::task, {})),
                 StateListEmptyError);

    const auto parents = await(repository->getParentIdsByResource(image));
    EXPECT_EQ(parents.size(), 2);
    for (const auto &[objectId, type] : parents) {
        EXPECT_TRUE(objectId == taskId || objectId == otherTask);
        EXPECT_EQ(type, QVObjectType::task);
    }

    // Unlinking removes every matching row, also duplicates stored before.
    insert(QStringLiteral("Resources_Objects"),
           { { QStringLiteral("resource_id"), image },
             { QStringLiteral("object_id"), taskId },
             { QStringLiteral("object_type"), 3 } });
    // Two rows now link this image to this task and both must go, while the other task's link to
    // the same image stays: 4 + 1 - 2 = 3.
    await(repository->deleteResourceRelation(taskId, QVObjectType::task, image));
    EXPECT_EQ(uuids(await(repository->getResourcesByParent(taskId, QVObjectType::task))),
              (QStringList { "pdf", "removed" }));
    EXPECT_EQ(linkCount(), 3);

    // Written directly, since a save would store the task code. The code 12 matches no known
    // object type.
    insert(QStringLiteral("Resources_Objects"),
           { { QStringLiteral("resource_id"), pdf },
             { QStringLiteral("object_id"), taskId },
             { QStringLiteral("object_type"), 12 } });
    // An unknown code makes the whole read fail, even though the pdf also has a valid link to the
    // task.
    EXPECT_THROW(await(repository->getParentIdsByResource(pdf)), UnknownEnumCodeException);
}

TEST_F(ResourceStorageTest, AttachmentsOfAFileFolderOfTheRootAndOfKinds)
{
    fileFolder(QStringLiteral("docs"));
    // The apostrophe would end a quoted SQL literal early, so finding this folder shows that its
    // uuid reaches the query intact.
    fileFolder(QStringLiteral("it's"));
    fileFolder(QStringLiteral("empty"));
    resource(QStringLiteral("in_docs"), QVResourceType::pdf, QStringLiteral("docs"));
    resource(QStringLiteral("quoted"), QVResourceType::file, QStringLiteral("it's"));
    resource(QStringLiteral("root_image"), QVResourceType::image);
    resource(QStringLiteral("root_audio"), QVResourceType::audio);
    resource(QStringLiteral("root_deleted"), QVResourceType::image, {}, 1);

    // Leaving out the types means no filter by kind.
    const auto byFolder = [&](const QString &uuid,
                              std::optional<QList<QVResourceType>> types = std::nullopt) {
        return uuids(await(repository->getResourcesByFileFolderUuid(uuid, std::move(types))));
    };
    EXPECT_EQ(byFolder(QStringLiteral("docs")), QStringList { "in_docs" });
    EXPECT_EQ(byFolder(QStringLiteral("docs"), QList { QVResourceType::image }), QStringList());
    EXPECT_EQ(byFolder(QStringLiteral("it's")), QStringList { "quoted" });
    EXPECT_EQ(byFolder(QStringLiteral("empty")), QStringList());
    // An unknown folder gives an empty list, just as an existing folder without attachments does.
    EXPECT_EQ(byFolder(QStringLiteral("nowhere")), QStringList());

    // Attachments in folders and the deleted image in the root are both left out.
    EXPECT_EQ(uuids(await(repository->getRootResources(std::nullopt))),
              (QStringList { "root_audio", "root_image" }));
    // An empty list of kinds matches nothing, whereas nullopt matches every kind; swapping the two
    // would turn an empty choice into a full listing.
    EXPECT_EQ(uuids(await(repository->getRootResources(QList<QVResourceType>()))), QStringList());
    EXPECT_EQ(uuids(await(repository->getRootResources(QList { QVResourceType::audio }))),
              QStringList { "root_audio" });

    EXPECT_EQ(uuids(await(repository->getResourcesByType(QVResourceType::image))),
              QStringList { "root_image" });
    // Reads by kind reach across folders: one match lies in a folder and the other in the root.
    EXPECT_EQ(uuids(await(repository->getResourcesByTypes({ QVResourceType::pdf, QVResourceType::audio }))),
              (QStringList { "in_docs", "root_audio" }));
    EXPECT_EQ(uuids(await(repository->getResourcesByTypes({}))), QStringList());
}

TEST_F(ResourceStorageTest, SizesAndCountsByKind)
{
    resource(QStringLiteral("v1"), QVResourceType::video, {}, 0, 1000);
    resource(QStringLiteral("v2"), QVResourceType::video, {}, 0, 2500);
    // A size of 0 adds nothing to the sum, but the video still counts as one.
    resource(QStringLiteral("v3"), QVResourceType::video, {}, 0, 0);
    resource(QStringLiteral("v_deleted"), QVResourceType::video, {}, 1, 7000);
    resource(QStringLiteral("a1"), QVResourceType::audio);
    resource(QStringLiteral("a_deleted"), QVResourceType::audio, {}, 1);
    const QList<QVObjectState> active = { QVObjectState::active };

    // 1000 + 2500 + 0; the deleted video's 7000 is left out.
    EXPECT_EQ(await(repository->getResourceSize(active, QVResourceType::video)), 3500);
    // A kind without attachments sums to 0 and is not an error.
    EXPECT_EQ(await(repository->getResourceSize(active, QVResourceType::pdf)), 0);
    EXPECT_EQ(await(repository->getResourceCount(active, QVResourceType::audio)), 1);
    // Three active videos and one deleted one.
    EXPECT_EQ(await(repository->getResourceCount({ QVObjectState::active, QVObjectState::deleted },
                                                 QVResourceType::video)),
              4);
    EXPECT_THROW(await(repository->getResourceSize({}, QVResourceType::video)), StateListEmptyError);
    EXPECT_THROW(await(repository->getResourceCount({}, QVResourceType::video)), StateListEmptyError);
    // Several kinds in one read: one value per kind, in the order asked for.
    const QList<QVResourceType> kinds = { QVResourceType::pdf, QVResourceType::video, QVResourceType::audio };
    // The first value belongs to pdf, which has no rows: it must still yield a 0, or the later
    // values would shift to the wrong kind.
    EXPECT_EQ(await(repository->getResourceCounts(active, kinds)), (QList<qint64> { 0, 3, 1 }));
    EXPECT_EQ(await(repository->getResourceCounts({ QVObjectState::deleted }, kinds)),
              (QList<qint64> { 0, 1, 1 }));
    // The 10 is the default size of the one active audio attachment.
    EXPECT_EQ(await(repository->getResourceSizes(active, kinds)), (QList<qint64> { 0, 3500, 10 }));
    EXPECT_EQ(await(repository->getResourceSizes({ QVObjectState::deleted }, kinds)),
              (QList<qint64> { 0, 7000, 10 }));

    // Has to come after the other size checks, because this active video makes every later sum
    // over active videos throw.
    resource(QStringLiteral("no_size"), QVResourceType::video, {}, 0, QVariant());
    // A missing size raises an error rather than passing as 0, which would give a total that looks
    // complete but is too low.
    EXPECT_THROW(await(repository->getResourceSize(active, QVResourceType::video)),
                 ResourceMetaDataException);
}

} // namespace
