/*
 * Drives the task editor's state holder as if it were synchronous, over real repositories and a
 * real file store. A test calls open() with its inputs, passes events through send(), and can read
 * the state right after each call, because both wait until the holder is no longer busy. The
 * dependencies are put together once, while the fixture is constructed, and share its data source,
 * change notifier and settings. Sounds and usage events end up in lists that the test can check.
 */
#pragma once

#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/edit/task/edit_task_bloc.h"
#include "files_fixture.h"
#include "row_dependencies.h"

#include <memory>

// The task editor over a fresh database and attachment store: default times 09:00 and 18:00, the
// sounds, usage events and broadcasts recorded.
class TaskEditorTest : public FilesTest
{
protected:
    class EditorSettings : public ListSettings
    {
    public:
        EditorSettings()
        {
            // Both values are full date-times on the same day, so the end lies nine hours after
            // the start.
            provide(AppSettingKeys::defaultStartTime, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
            provide(AppSettingKeys::defaultEndTime, QDateTime(QDate(2024, 1, 1), QTime(18, 0)));
        }
    };

    void SetUp() override
    {
        FilesTest::SetUp();
        SoundEffect::setPlayer([this](const QString &path) { sounds.append(path); });
    }
    void TearDown() override
    {
        // The static player holds a handler that points into this fixture, so it is removed before
        // the fixture goes.
        SoundEffect::setPlayer({});
        FilesTest::TearDown();
    }

    // A holder for `inputs`, with the events the editor raises at opening handled.
    std::unique_ptr<EditTaskBloc> open(EditTaskInputs inputs, bool init = true)
    {
        // With `init` false the two opening events are left out, and the test has to send them
        // itself if it needs them.
        auto bloc = std::make_unique<EditTaskBloc>(services, std::move(inputs));
        if (init) {
            bloc->add(ETInitRemindersEvent {});
            bloc->add(ETInitChecklistsEvent {});
        }
        settle(*bloc);
        return bloc;
    }
    // ASSERT_TRUE needs a function returning void and leaves only this one. After a timeout the
    // failure is recorded, but open() and send() carry on with a holder that is still busy.
    static void settle(EditTaskBloc &bloc)
    {
        ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    }
    static void send(EditTaskBloc &bloc, EditTaskEvent event)
    {
        bloc.add(std::move(event));
        settle(bloc);
    }
    static SelectionListItem row(const QString &uuid)
    {
        SelectionListItem item;
        item.uuid = uuid;
        item.title = uuid;
        return item;
    }
    // A WAV file of `seconds` seconds (8 kHz, mono, 16 bit) whose samples are `fill`: timed from its
    // header, without a media back end.
    static QByteArray wav(int seconds, char fill = 0)
    {
        // The bytes are copied as they lie in memory, which gives the order WAV needs on a
        // little-endian host.
        const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
        // 8000 samples of 2 bytes make 16000 bytes a second, so 3 seconds take 48000. A different
        // `fill` changes the content but not the length.
        const quint32 dataBytes = quint32(16000 * seconds);
        QByteArray bytes("RIFF");
        // The RIFF size counts what follows it: "WAVE" (4), the format chunk's header and body (8
        // + 16), the data chunk's header (8) and the samples. One second gives 36 + 16000 = 16036.
        bytes += le32(4 + 8 + 16 + 8 + dataBytes) + "WAVE";
        bytes += "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16);
        bytes += "data" + le32(dataBytes) + QByteArray(int(dataBytes), fill);
        return bytes;
    }
    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    // The editor's transactions, repositories and file import over the fixture's database.
    EditTaskDependencies editTaskDependencies()
    {
        // Lists, rows and the editor itself get the same settings object, so a value a test
        // changes there reaches all three. The order saver has a sorting repository of its own,
        // over the same source.
        ObjectListDependencies lists { .tasks = std::make_shared<TaskDataRepository>(source),
                                       .projects = std::make_shared<ProjectDataRepository>(source),
                                       .folders = std::make_shared<FolderDataRepository>(source),
                                       .contexts = std::make_shared<ContextDataRepository>(source),
                                       .sortings = std::make_shared<SortingDataRepository>(source),
                                       .settings = editorSettings,
                                       .changes = changes,
                                       .rows = testing_support::rowDependenciesOver(
                                           source, editorSettings, deviceSettings, appFolder.path()),
                                       .orderSaver = ListOrderSaver::overRepository(
                                           std::make_shared<SortingDataRepository>(source),
                                           ServerClock(std::make_shared<ConfigServerTimeDiffSource>(source)),
                                           changes) };
        return { .commands = { .transactions = transactions,
                               .changes = changes,
                               .sendUsageEvent =
                                   [this](AnalyticsEventType type) { usageEvents.append(type); } },
                 .files = importServices(),
                 .lists = std::move(lists),
                 .reminders = std::make_shared<ReminderDataRepository>(source),
                 .settings = editorSettings,
                 .deviceSettings = deviceSettings };
    }

    // Has to stay above `services`: members are initialised in declaration order, and
    // editTaskDependencies() copies this pointer.
    std::shared_ptr<EditorSettings> editorSettings = std::make_shared<EditorSettings>();
    EditTaskDependencies services = editTaskDependencies();
    QStringList sounds;
    // Initialised after `services`, which is fine because the callback only captures `this` and
    // appends later, when an event is sent.
    QList<AnalyticsEventType> usageEvents;
};
