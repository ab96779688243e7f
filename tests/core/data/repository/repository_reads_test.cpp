/*
 * Checks what the repositories read back: which states and statuses a query lets through, in what
 * order the rows come, how chains of parents are followed, and whether the slim tree reads agree
 * with the full ones. The tests seed rows through the fixture's stored(), or through inState()
 * where the state matters, and then read with a repository built on the same source. Counts are
 * compared with a count taken beforehand, so that objects already in a fresh database do not
 * disturb them.
 */
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/file_folder_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "repository_fixture.h"

#include <algorithm>

using testing_support::await;

namespace {

class RepositoryReadsTest : public RepositoryTest
{
protected:
    // Sorted, so a comparison tells which objects came but not in which order. Tests of the order
    // need a list that is left as it was returned.
    template<typename T> static QStringList uuids(const QList<T> &objects)
    {
        QStringList result;
        for (const T &object : objects)
            result.append(object.uuid);
        result.sort();
        return result;
    }
    // Replaces the state the builder set, which lets every object type be seeded in a given state
    // although only task() takes one as a parameter.
    template<typename T> T inState(T object, QVObjectState state)
    {
        object.state = state;
        return stored(object);
    }
};

TEST_F(RepositoryReadsTest, ReadsByUuidsNeverGiveDeletedObjects)
{
    const QStringList all = { "a", "c", "d" };
    // make gets the bare letter and puts the prefix of its type in front, so each call stores an
    // active, a completed and a deleted object: ta, tc and td for tasks.
    const auto seed = [&](auto make) {
        inState(make(QStringLiteral("a")), QVObjectState::active);
        inState(make(QStringLiteral("c")), QVObjectState::completed);
        inState(make(QStringLiteral("d")), QVObjectState::deleted);
    };
    seed([](const QString &uuid) { return task(QStringLiteral("t") + uuid, QStringLiteral("vorn_box")); });
    seed([](const QString &uuid) { return project(QStringLiteral("p") + uuid); });
    seed([](const QString &uuid) { return folder(QStringLiteral("f") + uuid); });
    seed([](const QString &uuid) { return named<QVContext>(QStringLiteral("c") + uuid); });
    seed([](const QString &uuid) { return named<QVFileFolder>(QStringLiteral("ff") + uuid); });
    // Rebuilds all three uuids that seed stored. The query therefore names the deleted object
    // outright, and its absence from the result comes from the filter.
    const auto prefixed = [&all](const char *prefix) {
        QStringList result;
        for (const QString &uuid : all)
            result.append(QLatin1String(prefix) + uuid);
        return result;
    };

    // Tasks and projects come back when active or completed. Folders, contexts and file folders
    // come back only when active, so fc, cc and ffc are missing below along with the deleted ones.
    EXPECT_EQ(uuids(await(TaskDataRepository(source).getObjectsByUuids(prefixed("t")))),
              (QStringList { "ta", "tc" }));
    EXPECT_EQ(uuids(await(ProjectDataRepository(source).getObjectsByUuids(prefixed("p")))),
              (QStringList { "pa", "pc" }));
    EXPECT_EQ(uuids(await(FolderDataRepository(source).getObjectsByUuids(prefixed("f")))),
              QStringList { "fa" });
    EXPECT_EQ(uuids(await(ContextDataRepository(source).getObjectsByUuids(prefixed("c")))),
              QStringList { "ca" });
    EXPECT_EQ(uuids(await(FileFolderDataRepository(source).getObjectsByUuids(prefixed("ff")))),
              QStringList { "ffa" });
    // By uuid or id, any state.
    EXPECT_TRUE(await(TaskDataRepository(source).getObject(QStringLiteral("td"))));
    // An unknown uuid gives an empty result, not an exception.
    EXPECT_FALSE(await(TaskDataRepository(source).getObject(QStringLiteral("missing"))));
}

TEST_F(RepositoryReadsTest, CountsHaveTheirFixedFilters)
{
    // Held through the interface because the calls below leave arguments out: C++ takes default
    // arguments from the static type of the pointer, not from the class of the object.
    const std::shared_ptr<ProjectRepository> projects = std::make_shared<ProjectDataRepository>(source);
    // The call without arguments leaves out one active project that the call with explicit filters
    // counts, hence the difference of one.
    const qint64 withoutInbox = await(projects->getProjectCount());
    EXPECT_EQ(await(projects->getProjectCount({ QVObjectState::active }, std::nullopt, {})),
              withoutInbox + 1);
    stored(project(QStringLiteral("p")));
    EXPECT_EQ(await(projects->getProjectCount()), withoutInbox + 1);

    const std::shared_ptr<TaskRepository> tasks = std::make_shared<TaskDataRepository>(source);
    const qint64 before = await(tasks->getTaskCount());
    // The code of the state goes into the uuid and keeps the five tasks apart. The overall count
    // takes all five, the deleted one included, while the count by parent gives 2 and so passes
    // over three of the states.
    for (const auto state : { QVObjectState::active, QVObjectState::deleted, QVObjectState::completed,
                              QVObjectState::archived, QVObjectState::hidden })
        inState(task(QStringLiteral("t%1").arg(enumCode(state)), QStringLiteral("p")), state);
    EXPECT_EQ(await(tasks->getTaskCount()), before + 5);
    EXPECT_EQ(await(tasks->getTaskCountByParent(QStringLiteral("p"))), 2);
}

TEST_F(RepositoryReadsTest, TreeReadsFollowTheParents)
{
    stored(folder(QStringLiteral("outer")));
    stored(folder(QStringLiteral("inner"), QStringLiteral("outer")));
    stored(project(QStringLiteral("p"), QStringLiteral("inner")));
    stored(task(QStringLiteral("t"), QStringLiteral("p")));
    // Archived is the status here and the state stays active, so a filter on the state alone would
    // let this task through.
    stored(task(QStringLiteral("archived"), QStringLiteral("p"), QVObjectState::active,
                QVObjectStatus::archived));

    const std::shared_ptr<TaskRepository> tasks = std::make_shared<TaskDataRepository>(source);
    // The path starts at the outermost folder and ends with the object that was asked for.
    EXPECT_EQ(await(tasks->getParentUuidBreadcrumb(QStringLiteral("t"))),
              (QStringList { "outer", "inner", "p", "t" }));
    // For an unknown uuid the path is empty; it does not hold the uuid itself.
    EXPECT_TRUE(await(tasks->getParentUuidBreadcrumb(QStringLiteral("missing"))).isEmpty());
    EXPECT_EQ(await(ProjectDataRepository(source).getParentUuidBreadcrumb(QStringLiteral("p"))),
              (QStringList { "outer", "inner", "p" }));
    // The task repository is asked about a project here, so the starting point need not be a task.
    EXPECT_EQ(await(tasks->getParentTitleBreadcrumb(QStringLiteral("p"))),
              (QStringList { "outer", "inner", "p" }));
    // By default archived tasks are left out of a project's list.
    EXPECT_EQ(uuids(await(tasks->getTasksByParent(QStringLiteral("p")))), QStringList { "t" });
    // Only the direct child is expected: p lies one level deeper and is a project. The conversion
    // to the interface pointer matters for the left-out arguments, as in
    // CountsHaveTheirFixedFilters.
    EXPECT_EQ(uuids(await(std::shared_ptr<FolderRepository>(std::make_shared<FolderDataRepository>(source))
                              ->getFoldersByParent(QStringLiteral("outer")))),
              QStringList { "inner" });
}

// The trees' slim reads give the same values as the full reads for every field a tree shows or
// orders by, with the same state and status filters.
TEST_F(RepositoryReadsTest, TreeObjectsMatchTheFullReadsInWhatTreesUse)
{
    // Folders, projects and contexts each get a plain object and one with fields set by hand. A
    // field that the slim read left at its default would then differ from the full read.
    stored(folder(QStringLiteral("outer")));
    QVFolder inner = folder(QStringLiteral("inner"), QStringLiteral("outer"), QVObjectStatus::cancelled);
    inner.isFavorite = true;
    inner.iconId = 3;
    inner.creationDate = at(4);
    stored(inner);
    inState(folder(QStringLiteral("gone")), QVObjectState::deleted);
    QVProject dated = project(QStringLiteral("dated"), QStringLiteral("inner"));
    dated.iconId = 7;
    // Clocks in the European Union go forward on 29 March 2026, so in such a time zone the offset
    // can differ between the start and the end date. A slim read that turned seconds into local
    // time in another way than the full read would show here; how much this tests depends on the
    // zone the test runs in.
    dated.startDate = QDateTime(QDate(2026, 3, 29), QTime(1, 30));
    dated.endDate = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    // Set so that the empty list expected of the slim project means the field was not read, rather
    // than that there was nothing to read.
    dated.contextUuids = { QStringLiteral("home") };
    stored(dated);
    stored(project(QStringLiteral("loose")));
    // Both project reads ask for the default status, so this project belongs in neither list.
    stored(project(QStringLiteral("cancelled"), std::nullopt, QVObjectStatus::cancelled));
    stored(named<QVContext>(QStringLiteral("ctx-top")));
    QVContext child = named<QVContext>(QStringLiteral("ctx-child"), QStringLiteral("ctx-top"));
    child.isFavorite = true;
    stored(child);
    QVFileFolder media = named<QVFileFolder>(QStringLiteral("media"));
    media.type = QVFileFolderType::media;
    stored(media);
    stored(named<QVFileFolder>(QStringLiteral("docs"), QStringLiteral("media")));

    // Takes both objects as QVObject and so covers the fields common to all types; those of a
    // single type are left to the callback given to compare. The uuid in the message tells which
    // row differed.
    const auto same = [](const QVObject &slim, const QVObject &full) {
        EXPECT_EQ(slim.uuid, full.uuid);
        EXPECT_EQ(slim.title, full.title) << full.uuid.toStdString();
        EXPECT_EQ(slim.parentUuid, full.parentUuid) << full.uuid.toStdString();
        EXPECT_EQ(slim.state, full.state) << full.uuid.toStdString();
        EXPECT_EQ(slim.isFavorite, full.isFavorite) << full.uuid.toStdString();
        EXPECT_EQ(slim.creationDate.toMSecsSinceEpoch(), full.creationDate.toMSecsSinceEpoch())
            << full.uuid.toStdString();
        EXPECT_EQ(slim.internalId, full.internalId) << full.uuid.toStdString();
    };
    // The slim objects come as pointers and the full ones as values. The two uuid lists are
    // compared without sorting, so the reads must also agree on the order, and that is what makes
    // it right to pair the objects by index afterwards.
    const auto compare = [&](const auto &slims, const auto &fulls, auto more) {
        QStringList slimUuids;
        for (const auto &slim : slims)
            slimUuids.append(slim->uuid);
        EXPECT_EQ(slimUuids, [&] {
            QStringList result;
            for (const auto &full : fulls)
                result.append(full.uuid);
            return result;
        }());
        // A failed EXPECT_EQ does not end the test, so with lists of unequal length the loop stops
        // at the shorter one and does not read past its end.
        for (qsizetype i = 0; i < std::min(slims.size(), fulls.size()); ++i) {
            same(*slims[i], fulls[i]);
            more(*slims[i], fulls[i]);
        }
    };
    // With deleted asked for as well, gone belongs in both folder lists.
    const QList<QVObjectState> states = { QVObjectState::active, QVObjectState::deleted };
    FolderDataRepository folders(source);
    compare(await(folders.getTreeFolders(states, std::nullopt)),
            await(folders.getAllFolders(states, std::nullopt)),
            [](const QVFolder &slim, const QVFolder &full) {
                EXPECT_EQ(slim.objectStatus, full.objectStatus);
                EXPECT_EQ(slim.iconId, full.iconId);
            });
    ProjectDataRepository projects(source);
    const QList<QVObjectStatus> defaults = { QVObjectStatus::defaultStatus };
    const QList<QVProject> fullProjects = await(projects.getAllProjects({ QVObjectState::active }, defaults));
    // Two empty lists would compare equal and the date checks would not run at all. This stops the
    // test unless the dated project is among the full reads.
    ASSERT_TRUE(std::any_of(fullProjects.cbegin(), fullProjects.cend(),
                            [](const QVProject &full) { return full.uuid == u"dated"; }));
    compare(await(projects.getTreeProjects({ QVObjectState::active }, defaults)), fullProjects,
            [](const QVProject &slim, const QVProject &full) {
                EXPECT_EQ(slim.objectStatus, full.objectStatus);
                EXPECT_EQ(slim.iconId, full.iconId);
                EXPECT_EQ(slim.startDate, full.startDate) << full.uuid.toStdString();
                EXPECT_EQ(slim.endDate, full.endDate) << full.uuid.toStdString();
                // What a tree never uses is not read.
                EXPECT_TRUE(slim.contextUuids.isEmpty());
            });
    ContextDataRepository contexts(source);
    // The callback is empty because the common fields are all that is compared for contexts.
    compare(await(contexts.getTreeContexts({ QVObjectState::active })),
            await(contexts.getAllContexts({ QVObjectState::active })),
            [](const QVContext &, const QVContext &) {});
    FileFolderDataRepository fileFolders(source);
    compare(await(fileFolders.getTreeFolders()), await(fileFolders.getAllFolders(std::nullopt)),
            [](const QVFileFolder &slim, const QVFileFolder &full) { EXPECT_EQ(slim.type, full.type); });
}

TEST_F(RepositoryReadsTest, FileFoldersComeOldestFirstAndByType)
{
    const auto fileFolder = [this](const char *uuid, QVFileFolderType type, int day,
                                   std::optional<QString> parent = std::nullopt) {
        QVFileFolder folder = named<QVFileFolder>(QLatin1String(uuid), std::move(parent));
        folder.type = type;
        folder.creationDate = at(day);
        stored(folder);
    };
    // The storing order differs from the order of the creation days: late (9) is stored before
    // early (2), and child2 (8) before child1 (3). Sorting by row id would therefore not give the
    // expected lists.
    fileFolder("late", QVFileFolderType::media, 9);
    fileFolder("early", QVFileFolderType::media, 2);
    fileFolder("audio", QVFileFolderType::audio, 1);
    fileFolder("child2", QVFileFolderType::media, 8, QStringLiteral("early"));
    fileFolder("child1", QVFileFolderType::media, 3, QStringLiteral("early"));
    inState(named<QVFileFolder>(QStringLiteral("gone")), QVObjectState::deleted);

    const std::shared_ptr<FileFolderRepository> folders = std::make_shared<FileFolderDataRepository>(source);
    // Keeps the order of the result, unlike uuids().
    const auto ordered = [](const QList<QVFileFolder> &list) {
        QStringList result;
        for (const QVFileFolder &folder : list)
            result.append(folder.uuid);
        return result;
    };
    // audio is older than both but has another type, and the two children are left out because
    // they have a parent.
    EXPECT_EQ(ordered(await(folders->getRootFolders(QVFileFolderType::media))),
              (QStringList { "early", "late" }));
    EXPECT_EQ(ordered(await(folders->getFoldersByParent(QStringLiteral("early")))),
              (QStringList { "child1", "child2" }));
    // Without a type the list crosses types and levels: audio differs in type and child1 lies
    // below early. Only membership is checked, so other file folders in the list do no harm.
    const QStringList all = uuids(await(folders->getAllFolders()));
    EXPECT_TRUE(all.contains(QStringLiteral("audio")) && all.contains(QStringLiteral("child1")));
    EXPECT_FALSE(all.contains(QStringLiteral("gone")));
    EXPECT_EQ(uuids(await(folders->getAllFolders(QVFileFolderType::audio))), QStringList { "audio" });
}

} // namespace
