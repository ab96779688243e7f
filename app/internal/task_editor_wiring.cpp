/*
 * Builds the task editor's service bundle from the locator and delays quitting until open panels
 * and running saves have finished. The bundle's callbacks open the recorder and the stored-file
 * picker as coroutines and translate their results into the editor's types. The quit guard catches
 * both the window's close event and the manager's exit function, runs the same settling coroutine
 * for either, and then repeats the close or ends the application.
 */
#include "internal/task_editor_wiring.h"

#include "core/common/device_settings.h"
#include "core/common/qv_exception.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/audio_recorder/audio_recorder_dialog.h"
#include "features/audio_recorder/qt_audio_recorder.h"
#include "features/edit/task/pending_task_saves.h"
#include "features/file_selection/file_selection_dialog.h"
#include "features/lists/files/get_resources_list_use_case.h"
#include "internal/file_drop_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"
#include "internal/window/window_manager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotimer.h>

namespace {

// The recorder writes into the attachment store's folder.
QCoro::Task<std::optional<PlatformFileData>> recordTaskAudioNote(QWidget *context,
                                                                 std::shared_ptr<FileStorage> storage)
{
    AudioRecorderDependencies services;
    services.makeRecorder = [](QObject *parent) -> AudioRecorder * { return new QtAudioRecorder(parent); };
    services.filePath = [storage = std::move(storage)](QString name) -> QCoro::Task<QString> {
        co_return co_await storage->getFilePath(std::move(name));
    };
    co_return co_await showAudioRecorderDialog(context, std::move(services));
}

// Adapts the generic selection dialog to the editor. An empty result means nothing was chosen,
// which differs from a change whose two lists are both empty.
QCoro::Task<std::optional<StoredAttachmentsChange>> pickStored(QWidget *context, ResourceListType type,
                                                               std::optional<qint64> taskId,
                                                               QList<ResourceFileContainer> currentRows)
{
    FileSelectionSource source;
    // The file services are fetched when the dialog asks for a list, not when the source is built.
    source.storedFiles = [](FileSelectionListType listType) -> QCoro::Task<ListInfo> {
        const GetResourcesListUseCase useCase(FileDropWiring::filesServices());
        co_return co_await useCase.call(FileDropWiring::listTypeOf(listType), true);
    };
    const std::optional<FileSelection> chosen = co_await showFileSelectionDialog(
        context, taskId, FileDropWiring::selectionTypeOf(type), source, std::move(currentRows));
    if (!chosen)
        co_return std::nullopt;
    co_return StoredAttachmentsChange { chosen->attachedFiles, chosen->detachedFiles };
}

// Closes the open panels as back requests, waits until they are gone and the task saves have ended.
QCoro::Task<> settleBeforeQuit(QPointer<QWidget> window)
{
    // Bounded at 50 rounds of 20 ms, about one second, so a panel that refuses to close cannot
    // hold up the quit here. A round pops at most one route and leaves a route that is already
    // closing alone. The window is tested again after each pause because it may be destroyed
    // meanwhile.
    for (int round = 0; window && round < 50; ++round) {
        RootNavigator *navigator = RootNavigator::of(window);
        if (!navigator->canPop())
            break;
        if (!navigator->topRoute()->isClosing())
            navigator->pop();
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
    // Reached even when the window is gone or the rounds ran out; closing a panel may just have
    // started a save.
    co_await PendingTaskSaves::waitForAll();
}

// Holds back a quit until settleBeforeQuit has ended. It is a child of the manager, so it lives as
// long as the manager does.
class QuitGuard : public QObject
{
public:
    explicit QuitGuard(WindowManager &manager)
        : QObject(&manager)
        , m_manager(&manager)
        , m_window(manager.window())
    {
        if (m_window)
            m_window->installEventFilter(this);
        // The manager keeps this function, so it holds a QPointer instead of a bare this; with the
        // guard gone it exits at once.
        QPointer<QuitGuard> self(this);
        manager.setExitFunction([self](int code) {
            if (!self) {
                QCoreApplication::exit(code);
                return;
            }
            AppErrorZone::runDetached(self->exitAfterSaves(code));
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // While m_passing is set, the close comes from closeAfterSaves and must go through, or it
        // would be held back again.
        if (watched != m_window || event->type() != QEvent::Close || m_passing || !m_window)
            return false;
        // Hiding to the tray quits nothing.
        if (m_manager && m_manager->isPreventClose())
            return false;
        // With no panel to pop and no save running there is nothing to wait for, so the close
        // proceeds synchronously.
        if (!RootNavigator::of(m_window)->canPop() && PendingTaskSaves::count() == 0)
            return false;
        event->ignore();
        // Further close attempts during the wait are swallowed too, but start no second coroutine.
        if (!m_settling)
            AppErrorZone::runDetached(closeAfterSaves());
        return true;
    }

private:
    QCoro::Task<> closeAfterSaves()
    {
        // The guard can be destroyed during the wait, so its members are touched afterwards only
        // if self is still set.
        QPointer<QuitGuard> self(this);
        m_settling = true;
        co_await settleBeforeQuit(m_window);
        if (!self)
            co_return;
        m_settling = false;
        // QWidget::close delivers its event before it returns, so the flag covers exactly this one
        // close.
        m_passing = true;
        if (m_window)
            m_window->close();
        m_passing = false;
    }
    // Needs no check of the guard: after the wait it uses just code, which lives in the
    // coroutine's own frame.
    QCoro::Task<> exitAfterSaves(int code)
    {
        co_await settleBeforeQuit(m_window);
        QCoreApplication::exit(code);
    }

    QPointer<WindowManager> m_manager;
    QPointer<QWidget> m_window;
    bool m_passing = false;
    bool m_settling = false;
};

} // namespace

TaskDialogDependencies TaskEditorWiring::services(std::shared_ptr<DateTimePickers> pickers,
                                                  ObjectSelectionDialog pickObject, ServiceLocator &locator)
{
    // pickObject is copied into mainTab here because the same function is moved into the outer
    // bundle further down; moving it here would leave the outer one empty.
    TaskDialogDependencies services { .editor = { .commands = ObjectStatusWiring::commandServices(locator),
                                                  .files = FileDropWiring::importServices(locator),
                                                  .lists = ObjectListWiring::dependencies(locator),
                                                  .reminders = locator.get<ReminderRepository>(),
                                                  .settings = locator.get<AppSettings>(),
                                                  .deviceSettings = locator.get<DeviceSettings>() },
                                      .mainTab = { .pickers = std::move(pickers),
                                                   .pickObject = pickObject,
                                                   .settings = locator.get<AppSettings>(),
                                                   .deviceSettings = locator.get<DeviceSettings>() } };
    services.mainTab.is24HourFormat = [device = locator.get<DeviceSettings>()] {
        return device->is24hourFormat();
    };
    services.pickObject = std::move(pickObject);
    // Recording and importing share one storage object.
    services.resources.storage = services.editor.files.storage;
    services.resources.recordAudio = [storage = locator.get<FileStorage>()](QWidget *context) {
        return recordTaskAudioNote(context, storage);
    };
    services.pickStored = pickStored;
    return services;
}

void TaskEditorWiring::guardQuit(WindowManager &windowManager)
{
    // Ownership lies with windowManager through the QObject parent, so no pointer is kept.
    new QuitGuard(windowManager);
}
