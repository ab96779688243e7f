/*
 * Shows a task's attachments as four lists under a row of buttons for adding more. Arrays indexed
 * by at() tie together the block, layout, rows and store answer of each kind. setModel clears the
 * lists that changed, and buildRows makes their rows: at once while the tab is visible, otherwise
 * when it is shown, with a timer spreading long lists over several passes. The buttons start
 * coroutines for the device, the recorder or the store, whose results leave as signals; the lists
 * change only when the host passes in a new model.
 */
#include "features/edit/task/task_resources_tab_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/add_resource_button.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/ui_style.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/edit/task/audio_note_edit_list_item.h"
#include "features/edit/task/text_focus.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/wrap_layout.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/file_edit_list_item.h"
#include "features/shared/files/file_system_actions.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>

#include <limits>

namespace {

using Kind = TaskResourcesTabView::Kind;

// Buttons and lists are ordered differently on screen. Both loops go through at(), so an array
// slot belongs to a kind and not to a position.
constexpr std::array<Kind, 4> buttonOrder { Kind::file, Kind::audio, Kind::image, Kind::video };
constexpr std::array<Kind, 4> listOrder { Kind::audio, Kind::image, Kind::video, Kind::file };
constexpr int thumbnailSide = 100;
constexpr int gap = 8;
// The rows built at once when the tab is shown, about a screenful; the rest follow in passes of the
// event loop of at most this many milliseconds each.
constexpr int firstScreenRows = 24;
constexpr qint64 rowSliceMs = 2;

// Used as an index into the member arrays and into the key tables of tooltipOf and captionOf.
// Those tables list file, audio, image, video, so the enumerators have to run from 0 in that
// order.
size_t at(Kind kind)
{
    return static_cast<size_t>(kind);
}

QChar glyphOf(Kind kind)
{
    switch (kind) {
    case Kind::file:
        return QChar(0xE86D);
    case Kind::audio:
        return QChar(0xE870);
    case Kind::image:
        return QChar(0xE869);
    case Kind::video:
        return QChar(0xE8F5);
    }
    return {};
}

QString tooltipOf(Kind kind)
{
    static const char *const keys[] = { "file", "audio", "photo", "video" };
    return translate(QString::fromLatin1(keys[at(kind)]));
}

QString captionOf(Kind kind)
{
    static const char *const keys[] = { "files", "audio_recordings", "images", "videos" };
    return translate(QString::fromLatin1(keys[at(kind)]));
}

// File and audio both fall through to any, but audio does not get this far: deviceAction sends it
// to the recorder.
PickerFileType pickerTypeOf(Kind kind)
{
    return kind == Kind::image ? PickerFileType::image
        : kind == Kind::video  ? PickerFileType::video
                               : PickerFileType::any;
}

ResourceListType listTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::file:
        return ResourceListType::file;
    case Kind::audio:
        return ResourceListType::audio;
    case Kind::image:
        return ResourceListType::image;
    case Kind::video:
        return ResourceListType::video;
    }
    return ResourceListType::file;
}

// These five fields decide whether the thumbnails are kept or built again. The form of std::equal
// with both end iterators returns false for lists of different lengths and does not read past the
// shorter one.
bool samePlatformFiles(const QList<PlatformFileData> &a, const QList<PlatformFileData> &b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const PlatformFileData &x, const PlatformFileData &y) {
            return x.fileName == y.fileName && x.originalFileName == y.originalFileName &&
                x.displayFileName == y.displayFileName && x.path == y.path && x.fileSize == y.fileSize;
        });
}

} // namespace

TaskResourcesTabView::TaskResourcesTabView(TaskResourcesModel model, TaskResourcesDependencies services,
                                           QWidget *parent)
    : ScrollTabView(std::nullopt, parent)
    , m_services(std::move(services))
    , m_description(new EditHeader(translate(QStringLiteral("add_file_description"))))
    , m_buttonRow(new QWidget)
    , m_rowTimer(new QTimer(this))
{
    // A timer rather than a posted call: posted calls run back to back in one pass of the loop.
    m_rowTimer->setSingleShot(true);
    m_rowTimer->setInterval(0);
    // With 0 rows guaranteed, the time limit alone ends each of these passes. buildRows starts the
    // single-shot timer again as long as rows remain.
    connect(m_rowTimer, &QTimer::timeout, this, [this] { buildRows(0, true); });
    auto *buttons = new WrapLayout(gap, gap, m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    QPointer<TaskResourcesTabView> self(this);
    for (Kind kind : buttonOrder) {
        // The button tints its icon in the accent colour when it paints: only the glyph's shape counts.
        auto *button =
            new AddResourceButton(glyphIcon(glyphOf(kind), Qt::black, 24), [self, kind](QWidget *) {
                if (self)
                    self->buttonTapped(kind);
            });
        button->setToolTip(tooltipOf(kind));
        // The button shows only an icon, so the tooltip text doubles as its name for screen
        // readers.
        button->setAccessibleName(tooltipOf(kind));
        buttons->addWidget(button);
        m_buttons[at(kind)] = button;
    }

    for (Kind kind : listOrder) {
        // Owned by the tab also while its list is empty and the page does not show it.
        auto *block = new QWidget(this);
        // A child widget otherwise appears together with its parent, and the block of an empty
        // list would lie on top of the tab.
        block->hide();
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new EditHeader(captionOf(kind)));
        auto *rows = new QWidget;
        // Thumbnails flow into lines while files and audio notes take a line each. Both layouts
        // are kept in m_rowLayouts, so the code that adds and removes rows need not tell them
        // apart.
        if (kind == Kind::image || kind == Kind::video) {
            m_rowLayouts[at(kind)] = new WrapLayout(gap, gap, rows);
        } else {
            auto *list = new QVBoxLayout(rows);
            list->setSpacing(gap);
            m_rowLayouts[at(kind)] = list;
        }
        m_rowLayouts[at(kind)]->setContentsMargins(0, 0, 0, 0);
        column->addWidget(rows);
        m_blocks[at(kind)] = block;
    }

    // Asks the model for the count and not the rows already built, so a block takes its place
    // while its rows are still pending.
    setContentBuilder([this] {
        QList<QWidget *> views { m_description, m_buttonRow };
        for (Kind kind : listOrder)
            if (rowCount(kind) > 0)
                views.append(m_blocks[at(kind)]);
        return views;
    });
    // Comes after the blocks and the content builder, because setModel ends in rebuild. The tab is
    // not visible yet, so no rows are made at this point.
    setModel(model);
    // The store checks of this build; a tap before an answer runs the device action.
    if (m_services.storage)
        for (Kind kind : buttonOrder)
            AppErrorZone::runDetached(checkStore(self, kind));
}

void TaskResourcesTabView::setModel(const TaskResourcesModel &model)
{
    // The first call treats all four lists as changed, even empty ones, so the page is built at
    // least once.
    const bool first = !std::exchange(m_built, true);
    // Stored before the comparisons, because showList and rowCount read m_model.
    const TaskResourcesModel previous = std::exchange(m_model, model);
    bool changed = false;
    if (first || previous.audioNotes != m_model.audioNotes) {
        showList(Kind::audio);
        changed = true;
    }
    if (first || !samePlatformFiles(previous.images, m_model.images)) {
        showList(Kind::image);
        changed = true;
    }
    if (first || !samePlatformFiles(previous.videos, m_model.videos)) {
        showList(Kind::video);
        changed = true;
    }
    if (first || previous.files != m_model.files) {
        showList(Kind::file);
        changed = true;
    }
    // Runs once, however many lists changed. It is needed because a list that becomes empty or
    // gains its first entry changes which blocks the builder returns.
    if (changed)
        rebuild();
}

// A row's own detach callback may have led here, so rows are hidden now and destroyed later by the
// event loop. The build position is not touched; showList resets it.
void TaskResourcesTabView::clearRows(Kind kind)
{
    for (QWidget *row : std::as_const(m_rows[at(kind)])) {
        m_rowLayouts[at(kind)]->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows[at(kind)].clear();
}

// Counts entries of the model, not widgets: with 60 images of which 24 are built it returns 60,
// and buildRows knows that 36 are still to come.
int TaskResourcesTabView::rowCount(Kind kind) const
{
    switch (kind) {
    case Kind::audio:
        return static_cast<int>(m_model.audioNotes.size());
    case Kind::file:
        return static_cast<int>(m_model.files.size());
    case Kind::image:
        return static_cast<int>(m_model.images.size());
    case Kind::video:
        return static_cast<int>(m_model.videos.size());
    }
    return 0;
}

// The index must be below rowCount(kind). The detach callback keeps it for the life of the row,
// which works because setModel builds a changed list anew from index 0, giving the remaining
// entries fresh indexes.
QWidget *TaskResourcesTabView::makeRow(Kind kind, int index)
{
    QPointer<TaskResourcesTabView> self(this);
    const auto detach = [self, kind, index] {
        if (self)
            self->confirmDetach(kind, index);
    };
    switch (kind) {
    case Kind::audio:
        return new AudioNoteEditListItem(m_model.audioNotes[index], detach);
    case Kind::file:
        return new FileEditListItem(m_model.files[index], detach);
    case Kind::image:
    case Kind::video:
        break;
    }
    const QList<PlatformFileData> &files = kind == Kind::image ? m_model.images : m_model.videos;
    auto *thumbnail = new PlatformImage(files[index], {}, detach);
    thumbnail->setBoxSize(thumbnailSide, thumbnailSide);
    thumbnail->setFit(BoxFit::cover);
    thumbnail->setCornerRadius(8);
    thumbnail->setFixedSize(thumbnailSide, thumbnailSide);
    thumbnail->followTransfers(WidgetEnvironment::of(this).transfers.get());
    return thumbnail;
}

void TaskResourcesTabView::showList(Kind kind)
{
    // Clearing and resetting belong together: old rows left in place would appear twice, and an
    // old position would leave out the first entries.
    clearRows(kind);
    m_nextRow[at(kind)] = 0;
    // A hidden tab builds its rows when it is shown: many attachments neither hold up the editor's
    // first frame nor make the open page lay out again for rows nobody sees.
    if (isVisible())
        buildRows(std::numeric_limits<int>::max(), false);
}

// Goes through the lists in display order and takes up each one where it stopped. For 30 audio
// notes and 10 images with atOnce 24, audio 0 to 23 are built however long they take. After that
// the pass ends at the first check that finds 2 ms used up, say before audio 27; the timer pass
// then goes on with audio 27 and reaches the images later.
void TaskResourcesTabView::buildRows(int atOnce, bool sliced)
{
    QElapsedTimer slice;
    slice.start();
    int built = 0;
    for (Kind kind : listOrder) {
        // A reference, so the position outlasts the early return and the next pass continues from
        // it.
        int &next = m_nextRow[at(kind)];
        while (next < rowCount(kind)) {
            // An unsliced call does not stop here, and a sliced one first completes its guaranteed
            // rows. The test comes before a row is made, so a single slow row can still overrun
            // the limit.
            if (sliced && built >= atOnce && slice.elapsed() >= rowSliceMs) {
                m_rowTimer->start();
                return;
            }
            QWidget *row = makeRow(kind, next++);
            m_rowLayouts[at(kind)]->addWidget(row);
            m_rows[at(kind)].append(row);
            ++built;
        }
    }
    // Nothing is pending any more. A pass may still be scheduled if an unsliced call overtook the
    // timer, and it would find no work.
    m_rowTimer->stop();
}

void TaskResourcesTabView::finishRows() const
{
    // Building the pending rows changes only when the widgets come into being, not what the tab
    // shows, so rows() can stay const. The cast requires that the tab itself is not declared
    // const.
    auto *self = const_cast<TaskResourcesTabView *>(this);
    self->buildRows(std::numeric_limits<int>::max(), false);
}

// Completes the rows of every kind first, so a caller gets the full list even from a hidden tab.
// The pointers hold until setModel changes that list.
QList<QWidget *> TaskResourcesTabView::rows(Kind kind) const
{
    finishRows();
    return m_rows[at(kind)];
}

// Runs on every show. If no rows are pending, each position already equals its rowCount and the
// call only stops the timer.
void TaskResourcesTabView::showEvent(QShowEvent *event)
{
    // A screenful at once, the rest in short passes of the event loop.
    buildRows(firstScreenRows, true);
    ScrollTabView::showEvent(event);
}

void TaskResourcesTabView::buttonTapped(Kind kind)
{
    releaseTextFocus();
    // A check still without an answer and one that found nothing are treated alike; the menu opens
    // only once checkStore has recorded true.
    if (m_storeHas[at(kind)] != true) {
        deviceAction(kind);
        return;
    }
    QPointer<TaskResourcesTabView> self(this);
    const QColor accent = ui::appColors(this).accentColor;
    // The first entry of the audio menu records instead of picking a file, in line with what
    // deviceAction does for that kind.
    const bool recorder = kind == Kind::audio;
    QList<PopupMenuItemData> entries {
        PopupMenuItemData(
            glyphIcon(recorder ? QChar(0xE870) : QChar(0xE874), accent, 24),
            translate(recorder ? QStringLiteral("record_audio") : QStringLiteral("take_from_device_storage")),
            [self, kind] {
                if (self)
                    self->deviceAction(kind);
            }),
        PopupMenuItemData(glyphIcon(QChar(0xE86D), accent, 24),
                          translate(QStringLiteral("take_from_cloud_storage")),
                          [self, kind] {
                              if (self)
                                  AppErrorZone::runDetached(fromStore(self, kind));
                          }),
    };
    // The point (0, height) is the button's lower left corner, so the menu opens directly beneath
    // it once mapped to screen coordinates.
    AddResourceButton *button = addButton(kind);
    AppErrorZone::runDetached(
        showContextMenu(button, button->mapToGlobal(QPoint(0, button->height())), entries));
}

void TaskResourcesTabView::deviceAction(Kind kind)
{
    QPointer<TaskResourcesTabView> self(this);
    if (kind == Kind::audio)
        AppErrorZone::runDetached(record(self));
    else
        AppErrorZone::runDetached(fromDevice(self, kind));
}

QCoro::Task<> TaskResourcesTabView::checkStore(QPointer<TaskResourcesTabView> self, Kind kind)
{
    // self needs no test yet: a QCoro task starts running at the call, so this line executes while
    // the constructor is still active. The constructor has also checked that a storage is set. The
    // local shared pointer keeps the storage alive until the answer arrives.
    const std::shared_ptr<FileStorage> storage = self->m_services.storage->shared();
    bool has = false;
    switch (kind) {
    case Kind::file:
        has = co_await storage->hasFiles();
        break;
    case Kind::audio:
        has = co_await storage->hasAudio();
        break;
    case Kind::image:
        has = co_await storage->hasImages();
        break;
    case Kind::video:
        has = co_await storage->hasVideos();
        break;
    }
    // The tab may have been closed during the query, in which case the answer is dropped.
    if (self)
        self->m_storeHas[at(kind)] = has;
}

QCoro::Task<> TaskResourcesTabView::fromDevice(QPointer<TaskResourcesTabView> self, Kind kind)
{
    // A picker supplied by the host takes precedence over the system one. The choice is held in
    // the coroutine frame, since m_services may be gone before the dialog closes.
    const auto pick = self->m_services.pickFiles ? self->m_services.pickFiles : &FileSystemActions::pickFiles;
    const QList<PlatformFileData> files = co_await pick(self, pickerTypeOf(kind));
    // An empty pick ends here, so the attach signals below always carry at least one file.
    if (!self || files.isEmpty())
        co_return;
    if (kind == Kind::image)
        Q_EMIT self->attachImages(files);
    else if (kind == Kind::video)
        Q_EMIT self->attachVideos(files);
    else
        Q_EMIT self->attachFiles(files);
}

QCoro::Task<> TaskResourcesTabView::record(QPointer<TaskResourcesTabView> self)
{
    // There is no fallback as in fromDevice: without a recorder from the host, the tap has no
    // effect.
    const auto recorder = self->m_services.recordAudio;
    if (!recorder)
        co_return;
    const std::optional<PlatformFileData> recording = co_await recorder(self);
    if (self && recording)
        Q_EMIT self->attachAudioNote(*recording);
}

QCoro::Task<> TaskResourcesTabView::fromStore(QPointer<TaskResourcesTabView> self, Kind kind)
{
    const auto picker = self->m_services.pickStored;
    if (!picker)
        co_return;
    // The answer is a difference and not a full list: what to attach and what to detach travel
    // together in one signal, so the host can apply both in one step.
    const std::optional<StoredAttachmentsChange> change = co_await picker(self, listTypeOf(kind));
    if (!self || !change)
        co_return;
    switch (kind) {
    case Kind::file:
        Q_EMIT self->changeAttachedFiles(change->attachedFiles, change->detachedFiles);
        break;
    case Kind::audio:
        Q_EMIT self->changeAttachedAudioNotes(change->attachedFiles, change->detachedFiles);
        break;
    case Kind::image:
        Q_EMIT self->changeAttachedImages(change->attachedFiles, change->detachedFiles);
        break;
    case Kind::video:
        Q_EMIT self->changeAttachedVideos(change->attachedFiles, change->detachedFiles);
        break;
    }
}

// Removes nothing itself. Confirming emits the index the row was built with, and the row
// disappears when the host passes in a model without that entry.
void TaskResourcesTabView::confirmDetach(Kind kind, int index)
{
    QPointer<TaskResourcesTabView> self(this);
    AppErrorZone::runDetached(showConfirmationDialog(
        this, translate(QStringLiteral("unlink_file_confirmation")),
        [self, kind, index] {
            if (!self)
                return;
            switch (kind) {
            case Kind::file:
                Q_EMIT self->detachFile(index);
                break;
            case Kind::audio:
                Q_EMIT self->detachAudioNote(index);
                break;
            case Kind::image:
                Q_EMIT self->detachImage(index);
                break;
            case Kind::video:
                Q_EMIT self->detachVideo(index);
                break;
            }
        },
        translate(QStringLiteral("delete_file_title")), translate(QStringLiteral("yes")),
        translate(QStringLiteral("cancel_title"))));
}
