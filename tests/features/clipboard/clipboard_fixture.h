/*
 * Gives the clipboard tests a new clipboard over the database of `CommandsTest`, together with
 * blocking helpers. A test stores its objects, picks one up with `hold` or `holdRow`, drops it
 * with `paste` and then reads the target through `tasksIn`, `projectsIn` and the like. The helpers
 * wait for the coroutines to end, so each step sees the finished result of the one before. The
 * readers ask for the listed states and statuses, so that a copy with an unexpected state is seen
 * as well.
 */
#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/clipboard/clipboard_manager.h"
#include "support/commands_fixture.h"

// The clipboard over a fresh database, with readers of what a paste left where.
class ClipboardTest : public CommandsTest
{
protected:
    // `services` is filled by the base class, so the clipboard can be initialised only after its
    // `SetUp`.
    void SetUp() override
    {
        CommandsTest::SetUp();
        clipboard = std::make_shared<ClipboardManager>();
        clipboard->init(services);
    }

    Repositories &read() { return services.transactions->repositories(); }
    // Holds a stored object by its uuid, without a day. A failure inside the copy comes out of the
    // wait as an exception, which tests can expect.
    void hold(const QString &uuid, QVObjectType type)
    {
        testing_support::await(clipboard->copyToClipboardByUuid(uuid, type));
    }
    // Copies the way a list row does. The row carries nothing but its type and uuid, so everything
    // else about the object has to come from the database; `day` is the date of the list it was
    // copied from.
    template<typename Row> void holdRow(const QString &uuid, std::optional<QDateTime> day = std::nullopt)
    {
        auto row = std::make_shared<Row>();
        row->uuid = uuid;
        testing_support::await(clipboard->copyToClipboard(row, day));
    }
    // Without a parent the object goes to the top level, and `parentType` still tells which kind
    // of tree is meant.
    void paste(std::optional<QString> parent, QVObjectType parentType,
               std::optional<QDateTime> endDate = std::nullopt)
    {
        testing_support::await(clipboard->pasteToParent(std::move(parent), parentType, endDate));
    }

    // Includes completed and deleted objects, so a test that expects an empty list also notices a
    // copy that was stored as deleted.
    static const QList<QVObjectState> &anyState()
    {
        static const QList<QVObjectState> states { QVObjectState::active, QVObjectState::completed,
                                                   QVObjectState::deleted };
        return states;
    }
    static const QList<QVObjectStatus> &anyStatus()
    {
        static const QList<QVObjectStatus> statuses { QVObjectStatus::defaultStatus,
                                                      QVObjectStatus::cancelled, QVObjectStatus::archived };
        return statuses;
    }
    QList<QVTask> tasksIn(const QString &project)
    {
        return testing_support::await(read().tasks().getTasksByParent(project, anyState(), anyStatus()));
    }
    QList<QVProject> projectsIn(const QString &folder)
    {
        return testing_support::await(read().projects().getProjectsByParent(folder, anyState(), anyStatus()));
    }
    QList<QVFolder> foldersIn(const QString &folder)
    {
        return testing_support::await(read().folders().getFoldersByParent(folder, anyState(), anyStatus()));
    }
    QList<QVContext> contextsIn(const QString &context)
    {
        return testing_support::await(read().contexts().getContextsByParent(context, anyState()));
    }
    // The one object among `objects` titled like `source` (whose uuid is its title) that is not
    // `source` itself: the pasted copy.
    template<typename T> T copyOf(const QList<T> &objects, const QString &source)
    {
        QList<T> copies;
        for (const T &object : objects)
            if (object.title == source && object.uuid != source)
                copies.append(object);
        // A fatal assertion is not possible in a function that returns a value. With no match the
        // test fails here and `value(0)` yields a default object, so the caller does not read past
        // the end.
        EXPECT_EQ(copies.size(), 1) << "copies of " << source.toStdString();
        return copies.value(0);
    }
    QList<QVChecklist> checklistOf(const QVTask &task, std::optional<QDateTime> day = std::nullopt)
    {
        // A task without a row id, such as a default one from a failed lookup, asks for the id -1
        // instead of dereferencing an empty optional.
        return testing_support::await(
            read().checklists().getChecklistsByParent(task.internalId.value_or(-1), day, anyState()));
    }
    // With a day the item belongs to that occurrence of a recurring task; without one it belongs
    // to the task itself.
    void checklistItem(const QVTask &task, const QString &uuid, QVObjectState state,
                       std::optional<QDateTime> day = std::nullopt)
    {
        QVChecklist item = object<QVChecklist>(uuid);
        item.parentUuid = task.uuid;
        item.taskDate = day;
        item.state = state;
        item.changedDate = at(4, 20);
        save(item);
    }
    // Counts the table's rows whatever their state, so comparing before and after reveals rows
    // that the filtered readers would not show.
    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    std::shared_ptr<ClipboardManager> clipboard;
};
