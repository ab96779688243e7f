/*
 * Checks what a new object starts with and what survives when it is copied. Two operations are
 * compared: copyWith edits an object and keeps its identity, while copyTo pastes it under another
 * parent with a new uuid. The kinds do not agree on which fields a copy keeps, so a rule proven
 * for tasks must not be carried over to projects, folders or checklist items. The tests fill a
 * source with values unlike the defaults, copy it and compare field by field, since these entities
 * have no equality operator.
 */
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"

#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include <concepts>

namespace {

// Builds a local time; hour, minute and second default to midnight, so at(2024, 3, 5) is 00:00:00
// on that day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// The values differ from the defaults on purpose, such as imageId 7 against 1 and teamwork against
// personal. A copy that forgot one of these fields would fall back to its default and fail the
// comparison.
QVTask sampleTask()
{
    QVTask task;
    task.internalId = 42;
    task.uuid = QStringLiteral("task-1");
    task.title = QStringLiteral("Write report");
    task.memo = QStringLiteral("draft first");
    task.parentUuid = QStringLiteral("project-1");
    task.isSynced = true;
    task.syncFields = { QStringLiteral("title") };
    task.shareType = QVShareType::teamwork;
    task.startDate = at(2024, 3, 12, 8, 0);
    task.endDate = at(2024, 3, 12, 9, 30);
    // The original dates start equal to the current ones, so a later change to the current dates
    // shows whether the originals stayed behind.
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    task.contextUuids = { QStringLiteral("c1"), QStringLiteral("c2") };
    task.objectStatus = QVObjectStatus::archived;
    task.imageId = 7;
    task.repetition = Repetition(RepetitionType::weekly, 2);
    return task;
}

// Text that cannot be parsed gives a null QUuid and fails first. QUuid also parses the form in
// braces, so the text itself is checked to make sure the stored uuid has none.
bool isVersion4Uuid(const QString &text)
{
    const QUuid uuid(text);
    return !uuid.isNull() && uuid.version() == QUuid::Random && !text.startsWith(QLatin1Char('{'));
}

} // namespace

// Only reminders compare by value; the other kinds are entities matched by uuid.
static_assert(!std::equality_comparable<QVTask>);
static_assert(!std::equality_comparable<QVProject>);
// The shared bases cannot be created on their own; an object needs a concrete kind to answer
// objectType and parentType.
static_assert(std::is_abstract_v<QVObject> && std::is_abstract_v<QVSyncObject>);

TEST(ObjectDefaults, KindsAndDefaults)
{
    const QVTask task;
    EXPECT_EQ(task.objectType(), QVObjectType::task);
    EXPECT_EQ(task.parentType(), QVObjectType::project);
    EXPECT_FALSE(task.internalId.has_value());
    // The change date starts at the epoch instead of being invalid. The time spec is checked
    // separately because QDateTime compares moments, and a UTC epoch would pass the first check
    // too.
    EXPECT_EQ(task.changedDate.toSecsSinceEpoch(), 0);
    EXPECT_EQ(task.changedDate.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(task.state, QVObjectState::active);
    EXPECT_EQ(task.imageId, 1);
    EXPECT_EQ(task.objectStatus, QVObjectStatus::defaultStatus);
    EXPECT_EQ(task.shareType, QVShareType::personal);

    // Holds a reference, so the objects have to outlive the loop; they are locals of the test.
    // Folders, contexts and file folders nest in their own kind, while a project sits in a folder
    // and a checklist item in a task.
    struct Kinds
    {
        const QVObject &object;
        QVObjectType type;
        QVObjectType parent;
    };
    const QVProject project;
    const QVFolder folder;
    const QVContext context;
    const QVChecklist checklist;
    const QVFileFolder fileFolder;
    for (const Kinds &k : { Kinds { project, QVObjectType::project, QVObjectType::folder },
                            Kinds { folder, QVObjectType::folder, QVObjectType::folder },
                            Kinds { context, QVObjectType::context, QVObjectType::context },
                            Kinds { checklist, QVObjectType::checklist, QVObjectType::task },
                            Kinds { fileFolder, QVObjectType::fileFolder, QVObjectType::fileFolder } }) {
        EXPECT_EQ(k.object.objectType(), k.type);
        EXPECT_EQ(k.object.parentType(), k.parent);
    }
}

TEST(ObjectDefaults, MixinFieldsAreReachedThroughTheMixin)
{
    QVTask task;
    QVProject project;
    // The cast goes sideways from QVObject to the mixin, the way code that only holds a base
    // pointer reaches the dates. ASSERT_NE leaves the test on a null result before the pointer is
    // used. The value written through the mixin must then show up in the object's own endDate.
    for (QVObject *object : std::initializer_list<QVObject *> { &task, &project }) {
        auto *dates = dynamic_cast<QVDatesContainer *>(object);
        ASSERT_NE(dates, nullptr);
        dates->endDate = at(2024, 5, 1, 10, 0);
        ASSERT_NE(dynamic_cast<QVContextsContainer *>(object), nullptr);
    }
    EXPECT_EQ(task.endDate, at(2024, 5, 1, 10, 0));
    EXPECT_EQ(project.endDate, at(2024, 5, 1, 10, 0));

    QVFolder folder;
    QVContext context;
    // Converting to QVObject first keeps the question open until run time; a cast from the
    // concrete type to one of its own bases would be settled by the compiler.
    EXPECT_EQ(dynamic_cast<QVDatesContainer *>(static_cast<QVObject *>(&folder)), nullptr);
    EXPECT_NE(dynamic_cast<QVIconContainer *>(static_cast<QVObject *>(&context)), nullptr);
    EXPECT_EQ(dynamic_cast<QVShareTypeContainer *>(static_cast<QVObject *>(&context)), nullptr);
}

TEST(TaskCopy, CopyWithReplacesOnlyWhatIsGiven)
{
    const QVTask task = sampleTask();

    // Without arguments a task copy keeps everything compared here, including row id, uuid and
    // pending sync names. Other kinds drop some of these, as the tests further down show.
    const QVTask same = task.copyWith();
    EXPECT_EQ(same.startDate, task.startDate);
    EXPECT_EQ(same.internalId, 42);
    EXPECT_EQ(same.uuid, task.uuid);
    EXPECT_EQ(same.originalEndDate, task.originalEndDate);
    EXPECT_EQ(same.syncFields, task.syncFields);
    EXPECT_TRUE(same.isSynced);
    EXPECT_EQ(same.contextUuids, task.contextUuids);
    EXPECT_EQ(same.imageId, 7);
    EXPECT_EQ(same.repetition, task.repetition);
    EXPECT_EQ(same.objectStatus, QVObjectStatus::archived);
    EXPECT_EQ(same.shareType, QVShareType::teamwork);

    // A field that is not named keeps its value, nullValue clears it, and an optional without a
    // value is accepted as well. The original start date does not follow when the start date is
    // cleared.
    const QVTask moved = task.copyWith({ .startDate = nullValue,
                                         .endDate = at(2024, 4, 1, 10, 0),
                                         .completionDate = std::optional<QDateTime>(),
                                         .state = QVObjectState::completed });
    EXPECT_FALSE(moved.startDate.has_value());
    EXPECT_EQ(moved.endDate, at(2024, 4, 1, 10, 0));
    EXPECT_FALSE(moved.completionDate.has_value());
    EXPECT_EQ(moved.state, QVObjectState::completed);
    EXPECT_EQ(moved.originalStartDate, task.originalStartDate);
    // The source is untouched.
    EXPECT_EQ(task.startDate, at(2024, 3, 12, 8, 0));
}

TEST(TaskCopy, CopyToMovesTheEndDateOntoTheNewDay)
{
    const QVTask task = sampleTask();
    struct Case
    {
        std::optional<QDateTime> sourceEnd;
        std::optional<QDateTime> newDay;
        std::optional<QDateTime> expectedEnd;
    };
    // The day comes from the new date and the hour and minute from the old end: 12 March 09:30:15
    // pasted onto 20 May 17:45 gives 20 May 09:30, with the seconds dropped. Without a new day the
    // old end stays. Without an old end the new date is taken whole, 17:45 included.
    const std::vector<Case> cases = {
        { at(2024, 3, 12, 9, 30, 15), at(2024, 5, 20, 17, 45), at(2024, 5, 20, 9, 30) },
        { at(2024, 3, 12, 9, 30), std::nullopt, at(2024, 3, 12, 9, 30) },
        { std::nullopt, at(2024, 5, 20, 17, 45), at(2024, 5, 20, 17, 45) },
        { std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        // The end date is set through copyWith, where an empty optional clears it. If it did not,
        // the third case would give 09:30 instead of 17:45.
        const QVTask source = task.copyWith({ .endDate = c.sourceEnd });
        const QVTask copy = source.copyTo(QStringLiteral("project-2"), c.newDay, false);
        EXPECT_EQ(copy.endDate, c.expectedEnd);
        // Only the end date moves to the new day; the start date stays on 12 March.
        EXPECT_EQ(copy.startDate, task.startDate);
    }

    // A pasted task is a new object: it has no row id until it is stored, a fresh random uuid and
    // the given parent. The last argument is false here, so the archived status is kept.
    const QVTask copy = task.copyTo(QStringLiteral("project-2"), std::nullopt, false);
    EXPECT_FALSE(copy.internalId.has_value());
    EXPECT_NE(copy.uuid, task.uuid);
    EXPECT_TRUE(isVersion4Uuid(copy.uuid)) << qPrintable(copy.uuid);
    EXPECT_EQ(copy.parentUuid, QStringLiteral("project-2"));
    EXPECT_EQ(copy.objectStatus, QVObjectStatus::archived);
    // Sync bookkeeping is the paste use case's business.
    EXPECT_TRUE(copy.isSynced);
    EXPECT_EQ(copy.syncFields, task.syncFields);
}

TEST(ObjectCopy, StatusResetOnPaste)
{
    for (QVObjectStatus status :
         { QVObjectStatus::defaultStatus, QVObjectStatus::archived, QVObjectStatus::cancelled }) {
        QVTask task;
        task.objectStatus = status;
        QVProject project;
        project.objectStatus = status;
        QVFolder folder;
        folder.objectStatus = status;
        // The last argument of copyTo asks for the status reset. True gives the default status
        // whatever the source had, false carries the source status over. Folders take no new day,
        // so their flag comes second.
        EXPECT_EQ(task.copyTo(QString(), std::nullopt, true).objectStatus, QVObjectStatus::defaultStatus);
        EXPECT_EQ(project.copyTo(QString(), std::nullopt, true).objectStatus, QVObjectStatus::defaultStatus);
        EXPECT_EQ(folder.copyTo(QString(), true).objectStatus, QVObjectStatus::defaultStatus);
        EXPECT_EQ(task.copyTo(QString(), std::nullopt, false).objectStatus, status);
        EXPECT_EQ(project.copyTo(QString(), std::nullopt, false).objectStatus, status);
        EXPECT_EQ(folder.copyTo(QString(), false).objectStatus, status);
    }
}

TEST(ObjectCopy, CopyWithResetsWhatTheKindResets)
{
    QVProject project;
    project.objectStatus = QVObjectStatus::cancelled;
    project.iconId = 9;
    project.shareType = QVShareType::teamwork;
    // Unlike a task, whose copyWith keeps an archived status, a project returns to the default
    // status even when nothing is passed. Icon and share type are kept.
    const QVProject projectCopy = project.copyWith();
    EXPECT_EQ(projectCopy.objectStatus, QVObjectStatus::defaultStatus);
    EXPECT_EQ(projectCopy.iconId, 9);
    EXPECT_EQ(projectCopy.shareType, QVShareType::teamwork);

    QVFolder folder;
    folder.shareType = QVShareType::teamwork;
    folder.objectStatus = QVObjectStatus::archived;
    folder.iconId = 3;
    folder.title = QStringLiteral("Home");
    // A folder copy loses its share type as well as its status, so a teamwork folder becomes
    // personal. Title and icon stay.
    const QVFolder folderCopy = folder.copyWith();
    EXPECT_EQ(folderCopy.shareType, QVShareType::personal);
    EXPECT_EQ(folderCopy.objectStatus, QVObjectStatus::defaultStatus);
    EXPECT_EQ(folderCopy.iconId, 3);
    EXPECT_EQ(folderCopy.title, QStringLiteral("Home"));

    // Priority and colour contexts turn into standard ones on either kind of copy. The icon
    // survives the paste, and the uuid is replaced.
    for (QVContextType type : { QVContextType::priority, QVContextType::color }) {
        QVContext context;
        context.type = type;
        context.iconId = 4;
        context.uuid = QStringLiteral("priority1");
        EXPECT_EQ(context.copyWith().type, QVContextType::standard);
        const QVContext pasted = context.copyTo(QStringLiteral("parent"));
        EXPECT_EQ(pasted.type, QVContextType::standard);
        EXPECT_EQ(pasted.iconId, 4);
        EXPECT_NE(pasted.uuid, context.uuid);
    }
}

TEST(ObjectCopy, ChecklistItem)
{
    QVChecklist item;
    item.internalId = 5;
    item.uuid = QStringLiteral("item");
    item.title = QStringLiteral("Milk");
    item.taskDate = at(2024, 3, 5);
    item.syncFields = { QStringLiteral("title") };
    item.state = QVObjectState::completed;

    // An item copy keeps row id and task date but empties the pending sync names, where a task
    // copy keeps them.
    const QVChecklist same = item.copyWith();
    EXPECT_EQ(same.parentUuid, QString()); // a missing parent becomes ""
    EXPECT_EQ(same.internalId, 5);
    EXPECT_EQ(same.taskDate, item.taskDate);
    EXPECT_TRUE(same.syncFields.isEmpty());

    const QVChecklist changed =
        item.copyWith({ .isSynced = true, .taskDate = at(2024, 3, 6), .title = QStringLiteral("Eggs") });
    EXPECT_EQ(changed.title, QStringLiteral("Eggs"));
    EXPECT_EQ(changed.taskDate, at(2024, 3, 6));
    EXPECT_TRUE(changed.isSynced);
    // The reset flag wins over a date passed in the same call. It is the way shown here to clear
    // the task date through copyWith.
    EXPECT_FALSE(item.copyWith({ .taskDate = at(2024, 3, 6), .resetTaskDate = true }).taskDate.has_value());

    // For an item the flag of copyTo resets the state instead of a status: true turns completed
    // into active, false leaves it completed.
    const QVChecklist pasted = item.copyTo(QStringLiteral("task-2"), true);
    EXPECT_EQ(pasted.parentUuid, QStringLiteral("task-2"));
    EXPECT_EQ(pasted.state, QVObjectState::active);
    EXPECT_FALSE(pasted.internalId.has_value());
    EXPECT_EQ(item.copyTo(QStringLiteral("task-2"), false).state, QVObjectState::completed);
}

TEST(ObjectCopy, FileFolderResourceTimingDialog)
{
    QVFileFolder folder;
    folder.uuid = QStringLiteral("ff");
    folder.title = QStringLiteral("Scans");
    folder.type = QVFileFolderType::media;
    folder.memo = QStringLiteral("note");
    folder.isFavorite = true;
    folder.parentUuid = QStringLiteral("root");
    folder.syncFields = { QStringLiteral("title") };
    // The change date is a required argument, so the caller decides it. Type is kept, but memo,
    // favourite flag and pending names are dropped. The parent follows the usual rule: nullValue
    // clears it, and leaving it out keeps "root".
    const QVFileFolder folderCopy = folder.copyWith(at(2024, 1, 2), { .parentUuid = nullValue });
    EXPECT_EQ(folderCopy.changedDate, at(2024, 1, 2));
    EXPECT_FALSE(folderCopy.parentUuid.has_value());
    EXPECT_FALSE(folderCopy.memo.has_value());
    EXPECT_FALSE(folderCopy.isFavorite);
    EXPECT_TRUE(folderCopy.syncFields.isEmpty());
    EXPECT_EQ(folderCopy.type, QVFileFolderType::media);
    EXPECT_EQ(folder.copyWith(at(2024, 1, 2)).parentUuid, QStringLiteral("root"));

    QVResource resource(QVResourceType::pdf, at(2024, 1, 1), QStringLiteral("{}"), QStringLiteral("ff"));
    resource.syncFields = { QStringLiteral("state") };
    // A resource copy also starts without pending names, while its folder is kept, cleared or
    // replaced like an optional field of a task.
    EXPECT_EQ(resource.copyWith().fileFolderUuid, QStringLiteral("ff"));
    EXPECT_TRUE(resource.copyWith().syncFields.isEmpty());
    EXPECT_FALSE(resource.copyWith({ .fileFolderUuid = nullValue }).fileFolderUuid.has_value());
    EXPECT_EQ(resource.copyWith({ .fileFolderUuid = QStringLiteral("other") }).fileFolderUuid,
              QStringLiteral("other"));

    QVTiming timing(QStringLiteral("task-1"), QVObjectType::task, at(2024, 1, 1, 9, 0));
    timing.stopDate = at(2024, 1, 1, 10, 0);
    // The stop date can be replaced but not cleared by a copy.
    EXPECT_EQ(timing.copyWith({ .stopDate = std::nullopt }).stopDate, at(2024, 1, 1, 10, 0));
    EXPECT_EQ(timing.copyWith({ .stopDate = at(2024, 1, 1, 11, 0) }).stopDate, at(2024, 1, 1, 11, 0));
    EXPECT_EQ(timing.copyWith({ .internalId = 8 }).internalId, 8);

    AiDialogData dialog({ { QStringLiteral("abc"), QStringLiteral("answer"), {} } }, at(2024, 1, 1));
    dialog.uuid = QStringLiteral("d1");
    dialog.isSynced = true;
    EXPECT_EQ(dialog.title, QStringLiteral("abc"));
    // The title follows the first response, so new responses starting with "xyz" rename the
    // dialog. Their order matters: "abc" is still in the list, only second. Uuid and sync flag are
    // kept.
    const AiDialogData dialogCopy =
        dialog.copyWith({ .responses = QList<AiResponseData> { { QStringLiteral("xyz"), QString(), {} },
                                                               { QStringLiteral("abc"), QString(), {} } } });
    EXPECT_EQ(dialogCopy.title, QStringLiteral("xyz"));
    EXPECT_EQ(dialogCopy.uuid, QStringLiteral("d1"));
    EXPECT_TRUE(dialogCopy.isSynced);
    EXPECT_EQ(dialog.copyWith().title, QStringLiteral("abc"));
}
