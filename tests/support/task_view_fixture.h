/*
 * Lets tests run a task card's state holder against a real database and attachment store while
 * calendar requests and sounds are only recorded. SetUp builds on the files fixture, and
 * taskServices() bundles its repositories into the dependencies that the state holders and use
 * cases take. card() creates a state holder, registers it in the shared list and waits for its
 * first read. TearDown closes and deletes what is in that list before the base fixture takes its
 * own parts down.
 */
#pragma once

#include "core/data/repository/reminder_data_repository.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/task_view/domain/get_task_info_use_case.h"
#include "features/task_view/domain/system_calendar.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/task_view_screen_dependencies.h"
#include "files_fixture.h"

// A calendar that records what it is handed and answers as told.
class RecordingCalendar : public SystemCalendar
{
public:
    QCoro::Task<bool> addEvent(CalendarEvent event) override
    {
        // The event is recorded whatever the answer, and the answer is false until the test sets
        // `accepts`.
        events.append(std::move(event));
        co_return accepts;
    }
    void openAppSettings() override { ++settingsOpened; }

    QList<CalendarEvent> events;
    bool accepts = false;
    int settingsOpened = 0;
};

// A fresh database and attachment store, the task card's services over them, the sounds recorded,
// and card state holders that the test closes.
class TaskViewTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The player captures this fixture, so TearDown has to replace it before the fixture
        // object goes.
        SoundEffect::setPlayer([this](const QString &asset) { sounds.append(asset); });
    }
    void TearDown() override
    {
        for (TaskViewBloc *bloc : blocs) {
            bloc->close();
            // Deleting waits until the work in progress has ended. EXPECT rather than ASSERT, so
            // one stuck holder does not stop the loop from closing the others.
            EXPECT_TRUE(testing_support::waitUntil([bloc] { return !bloc->isBusy(); }));
            delete bloc;
        }
        blocs.clear();
        // Events left by the closed holders run here, while the base fixture still stands.
        settle();
        SoundEffect::setPlayer({});
        FilesTest::TearDown();
    }

    TaskViewDependencies taskServices()
    {
        // Each call makes a new ReminderDataRepository over the same source, while the calendar is
        // the fixture's own object, so the test sees what a card handed to it.
        return TaskViewDependencies { .transactions = transactions,
                                      .reminders = std::make_shared<ReminderDataRepository>(source),
                                      .storage = storage,
                                      .settings = settings,
                                      .deviceSettings = deviceSettings,
                                      .commands = { .transactions = transactions, .changes = changes },
                                      .imports = importServices(),
                                      .calendar = calendar };
    }
    // What a card shown on its own calls outside itself: its data, and a date picker without a
    // dialog; the test fills in the rest.
    std::shared_ptr<TaskViewScreenDependencies> cardServices()
    {
        return std::make_shared<TaskViewScreenDependencies>(TaskViewScreenDependencies {
            .data = taskServices(), .pickers = std::make_shared<DateTimePickers>() });
    }
    TaskInfo info(const QString &uuid, std::optional<QDateTime> date = std::nullopt)
    {
        // Reads through the use case alone, without a state holder, so a test can compare stored
        // data with what a card shows.
        return testing_support::await(GetTaskInfoUseCase(taskServices(), uuid, date).call());
    }
    // A card's state holder after its first read.
    TaskViewBloc *card(const QString &uuid, std::optional<QDateTime> date = std::nullopt)
    {
        auto *bloc = new TaskViewBloc(taskServices(), date, uuid);
        // Registered before the first wait, so TearDown finds it even when that wait fails. The
        // list owns it: a test must not delete the returned pointer.
        blocs.append(bloc);
        bloc->add(TaskViewRequestDataEvent {});
        idle(bloc);
        return bloc;
    }
    static void settle(int turns = 5)
    {
        // Several turns, because an event handled in one may post another. With the default, 5
        // turns of at most 20 ms give event handling about 100 ms.
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static void idle(TaskViewBloc *bloc)
    {
        // An event just added may not have made the holder busy yet, so events run before the
        // first check. The second round catches work that the end of the first one started.
        settle();
        ASSERT_TRUE(testing_support::waitUntil([bloc] { return !bloc->isBusy(); }));
        settle();
        ASSERT_TRUE(testing_support::waitUntil([bloc] { return !bloc->isBusy(); }));
    }
    void reminder(const QVTask &owner, QVReminderType type, int offset)
    {
        // Writes the row directly. The owner must have been saved before, since its internal id is
        // dereferenced. The four values fill type, object_id, object_type and offset; date_type is
        // the literal 1 between them.
        testing_support::await(source->executor().execute(
            { QStringLiteral(
                  "INSERT INTO \"Reminder\" (\"type\", \"object_id\", \"object_type\", \"date_type\", "
                  "\"offset\", \"state\", \"changed_date\", \"creation_date\") "
                  "VALUES (?, ?, ?, 1, ?, 0, 0, 0)"),
              { enumCode(type), *owner.internalId, enumCode(QVObjectType::task), offset } }));
    }
    static QStringList names(const QList<ResourceFileContainer> &containers)
    {
        QStringList result;
        for (const ResourceFileContainer &container : containers)
            result.append(container.fileData.fileName);
        return result;
    }
    void attach(const QString &taskUuid, AttachedFileType type, const QList<PlatformFileData> &files)
    {
        SaveFilesUsecase command(importServices());
        command.files = files;
        command.parentUuid = taskUuid;
        command.parentType = QVObjectType::task;
        command.fileType = type;
        testing_support::await(command.exec());
    }

    std::shared_ptr<RecordingCalendar> calendar = std::make_shared<RecordingCalendar>();
    // Owning pointers, released in TearDown.
    QList<TaskViewBloc *> blocs;
    QStringList sounds;
};
