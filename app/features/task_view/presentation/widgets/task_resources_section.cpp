/*
 * Builds the row of add buttons and turns a tap into either a device action or a popup that also
 * offers stored files. The constructor starts askStore(), whose answers fill m_present; tap()
 * reads that array to choose the route, and deviceAction() or storedAction() then calls the
 * matching service. Results of the file kind go to the bloc as events, those of the other kinds to
 * m_callbacks. Answers may arrive after the widget has gone, so a QPointer is checked before
 * members are used again.
 */
#include "features/task_view/presentation/widgets/task_resources_section.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/task_card/task_resource_action_button.h"
#include "core/presentation/widgets/task_card/tvs_tooltip.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/widgets/tvs_resource_section.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

// These four tables are indexed by Kind, so their order must follow the enum: file 0, audio 1,
// images 2, video 3. The spellings differ between tables: index 2 is "images" as a tooltip key but
// "image" as a stored kind.
const char *const kTooltips[] = { "file", "audio", "images", "video" };
const char16_t kGlyphs[] = { 0xE86D, 0xE870, 0xE869, 0xE8F5 };
const char *const kStoredKinds[] = { "file", "audio", "image", "video" };
const char *const kFilters[] = { "any", "", "image", "video" };

} // namespace

TaskResourcesSection::TaskResourcesSection(TaskViewBloc *bloc,
                                           std::shared_ptr<const TaskViewScreenDependencies> services,
                                           Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
    , m_callbacks(std::move(callbacks))
{
    auto *row = new QWidget;
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(32, 0, 32, 0);
    buttons->setSpacing(8);
    for (int kind = file; kind <= video; ++kind) {
        // The loop variable is captured by value, so each button keeps its own kind after the loop
        // has moved on.
        auto *button = new TaskResourceActionButton(QChar(kGlyphs[kind]), std::nullopt,
                                                    [this, kind](QWidget *) { tap(Kind(kind)); });
        m_buttons[kind] = button;
        buttons->addWidget(new TVSTooltip(translate(QLatin1String(kTooltips[kind])), button));
    }
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new TvsResourceSection(translate(QStringLiteral("attachments")), DesktopIcons::cloud, row));
    AppErrorZone::runDetached(askStore());
}

// Asks the store one kind after another and publishes the answers together, so tap() never sees a
// half-filled array. The local shared pointer keeps the storage alive across the waits even if the
// widget, and its hold on the services, goes away meanwhile.
QCoro::Task<> TaskResourcesSection::askStore()
{
    const std::shared_ptr<FileStorage> storage = m_services->data.storage;
    if (!storage)
        co_return;
    QPointer<TaskResourcesSection> self(this);
    const bool files = co_await storage->hasFiles();
    const bool audioNotes = co_await storage->hasAudio();
    const bool pictures = co_await storage->hasImages();
    const bool videos = co_await storage->hasVideos();
    if (!self)
        co_return;
    // The order must match Kind: { true, false, false, true } gives the file and video buttons a
    // menu and sends audio and images straight to the device.
    m_present = { files, audioNotes, pictures, videos };
}

void TaskResourcesSection::tap(Kind kind)
{
    if (!m_present[kind]) {
        // No menu is offered on this route, so the entries of an earlier one must not linger in
        // lastMenu().
        m_lastMenu.clear();
        AppErrorZone::runDetached(deviceAction(kind));
        return;
    }
    const QString device = translate(kind == audio ? QStringLiteral("record_audio")
                                                   : QStringLiteral("take_from_device_storage"));
    const QString stored = translate(QStringLiteral("take_from_cloud_storage"));
    m_lastMenu = { device, stored };
    // popup() returns at once, so the menu has to outlive this function; it deletes itself on
    // closing, or goes with the section as its parent.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(device), &QAction::triggered, this,
            [this, kind] { AppErrorZone::runDetached(deviceAction(kind)); });
    connect(menu->addAction(stored), &QAction::triggered, this, [this, kind] { storedAction(kind); });
    menu->popup(m_buttons[kind]->mapToGlobal(QPoint(0, m_buttons[kind]->height())));
}

// Asks the device for new content: audio yields at most one recording, the other kinds a list of
// picked files. A service that isn't set, an empty result or a widget deleted during the wait ends
// the action with no event or callback.
QCoro::Task<> TaskResourcesSection::deviceAction(Kind kind)
{
    QPointer<TaskResourcesSection> self(this);
    if (kind == audio) {
        if (!m_services->recordAudio)
            co_return;
        const std::optional<PlatformFileData> recorded = co_await m_services->recordAudio(this);
        if (self && recorded && m_callbacks.audioNoteRecorded)
            m_callbacks.audioNoteRecorded(*recorded);
        co_return;
    }
    if (!m_services->pickFiles)
        co_return;
    const QList<PlatformFileData> picked =
        co_await m_services->pickFiles(this, QLatin1String(kFilters[kind]));
    if (!self || picked.isEmpty())
        co_return;
    if (kind == file) {
        if (m_bloc)
            m_bloc->add(TaskViewAttachFilesEvent { picked });
    } else if (kind == images && m_callbacks.imagesPicked) {
        m_callbacks.imagesPicked(picked);
    } else if (kind == video && m_callbacks.videosPicked) {
        m_callbacks.videosPicked(picked);
    }
}

// Opens the stored-files picker with the attachments the task has now. Without a bloc or task info
// it still opens, with no task id and an empty current list.
void TaskResourcesSection::storedAction(Kind kind)
{
    if (!m_services->pickStoredFiles)
        return;
    QPointer<TaskResourcesSection> self(this);
    const std::shared_ptr<const TaskInfo> info = m_bloc ? m_bloc->taskInfo() : nullptr;
    const std::optional<qint64> taskId = info ? info->internalId : std::nullopt;
    QList<ResourceFileContainer> current;
    if (info)
        current = kind == file ? info->files
            : kind == audio    ? info->audioNotes
            : kind == images   ? info->images
                               : info->videos;
    m_services->pickStoredFiles(
        this, QLatin1String(kStoredKinds[kind]), taskId, current,
        [self, kind](QList<ResourceFileContainer> attached, QList<ResourceFileContainer> detached) {
            // The picker may answer long after this function has returned, so the callback reaches
            // the section only through the QPointer.
            if (!self)
                return;
            if (kind == file && self->m_bloc)
                self->m_bloc->add(TaskViewChangeFilesEvent { { attached, detached } });
            else if (kind == audio && self->m_callbacks.audioNotesChanged)
                self->m_callbacks.audioNotesChanged(attached, detached);
            else if (kind == images && self->m_callbacks.imagesChanged)
                self->m_callbacks.imagesChanged(attached, detached);
            else if (kind == video && self->m_callbacks.videosChanged)
                self->m_callbacks.videosChanged(attached, detached);
        });
}
