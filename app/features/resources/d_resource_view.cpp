/*
 * Shows one file with its name, folder and attached tasks, and turns clicks and arrow keys into
 * events for the bloc it is given. Data runs one way: a handler adds an event, the bloc changes
 * its state, and render writes that state into the widgets. Downloads and share links go to the
 * cloud bloc instead, whose state is watched so that a finished download reloads the file. Work
 * that waits for a dialog or for storage runs in detached coroutines, which hold the view by
 * QPointer where they need it, as it may be closed meanwhile.
 */
#include "features/resources/d_resource_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/util/file_system_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/cloud_actions/share_link_status_listener.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/list_row_actions.h"
#include "features/resources/file_view.h"
#include "features/resources/resource_view_bloc.h"
#include "features/shared/files/file_system_actions.h"

#include <QtCore/QTimer>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QPushButton *textButton(const QString &key, QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(translate(key), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    return button;
}

QToolButton *iconButton(QStyle::StandardPixmap icon, QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Images and videos share one picker kind; a container without a record and the types not listed
// get the general file kind.
SelectionType pickerKindOf(const ResourceFileContainer &container)
{
    if (!container.resource)
        return SelectionType::fileFolderFile;
    switch (container.resource->type) {
    case QVResourceType::image:
    case QVResourceType::video:
        return SelectionType::fileFolderMedia;
    case QVResourceType::audio:
        return SelectionType::fileFolderAudio;
    default:
        return SelectionType::fileFolderFile;
    }
}

// The stored name as the record's metadata gives it (the container's when it has no record).
QString storedNameOf(const ResourceFileContainer &container)
{
    if (container.resource) {
        try {
            // Reading the record may throw. The exception is dropped on purpose, and the name
            // falls back to the container's, or to an empty text when that is absent too.
            return QVFileResource(*container.resource).originalFileName();
        } catch (const std::exception &) { }
    }
    return container.fileData.originalFileName.value_or(QString());
}

} // namespace

DResourceView::DResourceView(ResourceViewBloc *bloc, ResourceViewDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("DResourceView"));
    // The view itself must be able to hold the focus: renderName gives it back here after a
    // rename, and the arrow shortcuts work only with the focus inside the view.
    setFocusPolicy(Qt::StrongFocus);
    // Makes the view the owner of the bloc for as long as it lives; the destructor takes this back
    // before disposing of it.
    m_bloc->setParent(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top bar.
    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(16, 8, 16, 8);
    m_close = textButton(QStringLiteral("close"), top, QStringLiteral("CloseButton"));
    m_share = textButton(QStringLiteral("share_link"), top, QStringLiteral("ShareButton"));
    topLayout->addWidget(m_close);
    topLayout->addStretch();
    topLayout->addWidget(m_share);
    layout->addWidget(top);
    layout->addWidget(
        new DividerLine(1, DividerOrientation::horizontal, std::nullopt, QWIDGETSIZE_MAX, this));

    // Middle area.
    auto *middle = new QWidget(this);
    auto *middleLayout = new QHBoxLayout(middle);
    middleLayout->setContentsMargins(8, 8, 8, 8);
    m_previous = iconButton(QStyle::SP_ArrowBack, middle, QStringLiteral("previous"));
    m_next = iconButton(QStyle::SP_ArrowForward, middle, QStringLiteral("next"));
    m_scroll = new QScrollArea(middle);
    // Lets the content follow the width of the viewport, so that a long title wraps.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(m_scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(12);

    m_nameRow = new QWidget(content);
    auto *nameLayout = new QHBoxLayout(m_nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(m_nameRow);
    m_title->setObjectName(QStringLiteral("FileTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(ui::font(18, 600));
    // A file name that happens to contain markup is shown literally; by default a label would
    // guess the format.
    m_title->setTextFormat(Qt::PlainText);
    m_nameEditor = new QPlainTextEdit(m_nameRow);
    m_nameEditor->setObjectName(QStringLiteral("FileNameEditor"));
    // Room for one line up to about ten: with a line spacing of 20 the height stays between 36 and
    // 212.
    m_nameEditor->setMaximumHeight(10 * m_nameEditor->fontMetrics().lineSpacing() + 12);
    m_nameEditor->setMinimumHeight(m_nameEditor->fontMetrics().lineSpacing() + 16);
    // The editor and its confirm button share the row with the title and the rename button;
    // renderName shows one pair or the other.
    m_nameEditor->hide();
    m_confirmName = iconButton(QStyle::SP_DialogApplyButton, m_nameRow, QStringLiteral("confirm name"));
    m_confirmName->hide();
    m_rename = iconButton(QStyle::SP_FileDialogDetailedView, m_nameRow, QStringLiteral("rename"));
    nameLayout->addWidget(m_title, 1);
    nameLayout->addWidget(m_nameEditor, 1);
    nameLayout->addWidget(m_confirmName);
    nameLayout->addWidget(m_rename);
    contentLayout->addWidget(m_nameRow);

    FileView::Actions actions;
    // Becomes null when the view is destroyed, so an action called after that does nothing.
    QPointer<DResourceView> self(this);
    actions.downloadFile = [self](QString name, std::function<void()> onFinished) {
        if (CloudActionsBloc *cloud = self ? self->cloud() : nullptr)
            cloud->add(CloudActionsDownloadFile { name, std::move(onFinished) });
    };
    actions.openFile = [self] {
        if (!self)
            return;
        const ResourceFileContainer shown = self->m_bloc->state().fileContainer;
        AppErrorZone::runDetached(FileSystemActions::openOrDownloadFile(
            self->m_services.files.storage, shown, [self](QString name) {
                // Runs when the file has to be fetched first. Without a cloud bloc the request is
                // dropped.
                if (CloudActionsBloc *cloud = self ? self->cloud() : nullptr)
                    cloud->add(CloudActionsDownloadFile { name, {} });
            }));
    };
    // Takes the file from the state at the time of the call, so it reloads what is shown then, not
    // what was shown when the view was built.
    actions.reload = [self] {
        if (self)
            self->m_bloc->add(ResourceViewRequestDataEvent { self->m_bloc->state().fileContainer });
    };
    m_fileView = new FileView(std::move(actions), content);
    contentLayout->addWidget(m_fileView, 1);

    m_folderHeading =
        new QLabel(translate(QStringLiteral("file_folder.folder_title")) + QLatin1Char(':'), content);
    contentLayout->addWidget(m_folderHeading);
    m_folderChip = textButton(QStringLiteral("file_folder.no_folder"), content, QStringLiteral("FolderChip"));
    contentLayout->addWidget(m_folderChip, 0, Qt::AlignLeft);

    m_tasks = new QWidget(content);
    m_tasksLayout = new QVBoxLayout(m_tasks);
    m_tasksLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_tasks);
    contentLayout->addStretch();
    // The scroll area takes ownership here. Qt wants the content's layout set before this call, or
    // the content would not be visible.
    m_scroll->setWidget(content);

    middleLayout->addWidget(m_previous, 0, Qt::AlignVCenter);
    middleLayout->addWidget(m_scroll, 1);
    middleLayout->addWidget(m_next, 0, Qt::AlignVCenter);
    layout->addWidget(middle, 1);
    layout->addWidget(
        new DividerLine(1, DividerOrientation::horizontal, std::nullopt, QWIDGETSIZE_MAX, this));

    // Bottom bar.
    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 8, 16, 8);
    m_delete = new QPushButton(bottom);
    m_delete->setObjectName(QStringLiteral("DeleteButton"));
    m_delete->setAccessibleName(translate(QStringLiteral("delete_file_title")));
    m_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_delete->setMinimumHeight(36);
    m_saveAs = textButton(QStringLiteral("save_as"), bottom, QStringLiteral("SaveAsButton"));
    m_open = textButton(QStringLiteral("open_on_device"), bottom, QStringLiteral("OpenButton"));
    bottomLayout->addWidget(m_delete);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_saveAs);
    bottomLayout->addWidget(m_open);
    layout->addWidget(bottom);

    m_left = new QShortcut(QKeySequence(Qt::Key_Left), this);
    m_right = new QShortcut(QKeySequence(Qt::Key_Right), this);
    // The arrows react only while the focus is in this view or a child of it, so other parts of
    // the window keep their own use of these keys.
    m_left->setContext(Qt::WidgetWithChildrenShortcut);
    m_right->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_left, &QShortcut::activated, this, [this] { m_bloc->add(ResourceViewPrevResourceEvent {}); });
    connect(m_right, &QShortcut::activated, this, [this] { m_bloc->add(ResourceViewNextResourceEvent {}); });

    connect(m_close, &QPushButton::clicked, this, &DResourceView::closeViewer);
    connect(m_share, &QPushButton::clicked, this, [this] {
        // The link is requested by the stored name; the name on screen comes from another field.
        if (CloudActionsBloc *cloudBloc = cloud())
            cloudBloc->add(CloudActionsRequestPublicFileUrl { storedNameOf(m_bloc->state().fileContainer) });
    });
    connect(m_previous, &QToolButton::clicked, this,
            [this] { m_bloc->add(ResourceViewPrevResourceEvent {}); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_bloc->add(ResourceViewNextResourceEvent {}); });
    connect(m_rename, &QToolButton::clicked, this,
            [this] { m_bloc->add(ResourceViewRequestRenameFileEvent {}); });
    connect(m_confirmName, &QToolButton::clicked, this, &DResourceView::confirmName);
    connect(m_folderChip, &QPushButton::clicked, this, &DResourceView::pickFolder);
    connect(m_delete, &QPushButton::clicked, this, &DResourceView::confirmDelete);
    connect(m_saveAs, &QPushButton::clicked, this, &DResourceView::saveAs);
    connect(m_open, &QPushButton::clicked, this, [this] {
        const QString name = storedNameOf(m_bloc->state().fileContainer);
        const std::shared_ptr<FileStorage> storage = m_services.files.storage;
        // The lambda captures nothing and takes its values as parameters. Parameters are copied
        // into the coroutine frame, while captures would die with the temporary lambda at the
        // first suspension. The shared pointer also keeps the storage alive should the view close
        // meanwhile.
        AppErrorZone::runDetached([](std::shared_ptr<FileStorage> storage, QString name) -> QCoro::Task<> {
            const QString path = co_await storage->getFilePath(name);
            co_await FileSystemActions::openLocalFile(path);
        }(storage, name));
    });

    m_bloc->listen(this, [this](const ResourceViewState &) { render(); });
    if (CloudActionsBloc *cloudBloc = cloud()) {
        // Notes the name already present, so that a download finished before the view opened does
        // not count as new in cloudChanged.
        m_lastDownloaded = cloudBloc->state().lastDownloadedFileName;
        connect(cloudBloc, &CloudActionsBloc::stateChanged, this, &DResourceView::cloudChanged);
    }
    // Has its counterpart in the destructor; the host must be removed before the view is gone.
    ShareLinkStatusListener::pushMessageHost(this);
    render();
}

DResourceView::~DResourceView()
{
    ShareLinkStatusListener::removeMessageHost(this);
    // The holder may still finish a handler; it goes once that is done.
    m_bloc->setParent(nullptr);
    // With the parent cleared, the QWidget destructor no longer deletes the bloc as a child, which
    // leaves its end to dispose.
    m_bloc->dispose();
}

QString DResourceView::suggestedSaveName(const QString &displayName)
{
    // Both kinds of path separator are replaced, so the suggestion cannot be read as a path into
    // folders: a/b.txt becomes a_b.txt.
    QString name = displayName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

QList<QPushButton *> DResourceView::taskChips() const
{
    // Relies on the object name that renderTasks gives each chip; the heading label in the same
    // widget does not match.
    return m_tasks->findChildren<QPushButton *>(QStringLiteral("TaskChip"));
}

CloudActionsBloc *DResourceView::cloud() const
{
    // Asked for anew at each use instead of being stored. The result is null without a provider or
    // when the provider has none, so callers have to check it.
    return m_services.cloudActions ? m_services.cloudActions() : nullptr;
}

void DResourceView::cloudChanged()
{
    CloudActionsBloc *cloudBloc = cloud();
    // Called on every state change of the cloud bloc, but only a change of the last downloaded
    // name matters here.
    if (!cloudBloc || cloudBloc->state().lastDownloadedFileName == m_lastDownloaded)
        return;
    // Noted before the reload is requested, so further state changes with the same name are
    // ignored.
    m_lastDownloaded = cloudBloc->state().lastDownloadedFileName;
    m_bloc->add(ResourceViewRequestDataEvent { m_bloc->state().fileContainer });
}

void DResourceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int windowHeight = window() ? window()->height() : height();
    // Measured from the window, not from this view. A window 1000 high leaves 632 for the content;
    // below 568 the floor of 200 applies.
    m_fileView->setMaximumContentHeight(qMax(200, windowHeight - 248 - 120));
}

// Writes the whole state into the widgets on each change, without comparing it to the previous
// one. Only renderName remembers something between calls, because entering and leaving the rename
// mode must act once.
void DResourceView::render()
{
    const ResourceViewState &state = m_bloc->state();
    const ResourceFileContainer &shown = state.fileContainer;
    // Sharing needs a record that is marked as synced; a file without a record gets no button.
    m_share->setVisible(shown.resource && shown.resource->isSynced);
    const bool canStep = state.attachedFiles.size() >= 2;
    m_previous->setVisible(canStep);
    m_next->setVisible(canStep);
    renderName(state);
    m_fileView->show(state);
    m_folderChip->setText(state.parentItem ? state.parentItem->title
                                           : translate(QStringLiteral("file_folder.no_folder")));
    renderTasks(state);
    // Judged by the file name and not by the record's type, so it also works for a container
    // without a record.
    const bool audio = FileSystemHelper::fileTypeBy(shown.fileData.fileName) == QVResourceType::audio;
    m_open->setText(translate(audio ? QStringLiteral("listen_audio") : QStringLiteral("open_on_device")));
    // While a name is edited, the arrow keys have to move the cursor in the editor instead of
    // stepping to another file.
    m_left->setEnabled(!state.isFileRenaming);
    m_right->setEnabled(!state.isFileRenaming);
}

void DResourceView::renderName(const ResourceViewState &state)
{
    const QString name = state.fileContainer.fileData.fileName;
    m_title->setText(name);
    m_title->setVisible(!state.isFileRenaming);
    m_rename->setVisible(!state.isFileRenaming);
    m_nameEditor->setVisible(state.isFileRenaming);
    m_confirmName->setVisible(state.isFileRenaming);
    // Fills the editor only on the change into renaming. Doing it on each render would overwrite
    // what the user has typed so far.
    if (state.isFileRenaming && !m_wasRenaming) {
        m_nameEditor->setPlainText(ResourceViewBloc::splitExtension(name).first);
        m_nameEditor->selectAll();
        m_nameEditor->setFocus();
    }
    // Only on leaving the rename mode: the hidden editor can no longer hold the focus, and the
    // arrow shortcuts need it inside the view.
    if (!state.isFileRenaming && m_wasRenaming)
        setFocus();
    // Set last, as both checks above compare against the previous value.
    m_wasRenaming = state.isFileRenaming;
}

void DResourceView::renderTasks(const ResourceViewState &state)
{
    // takeAt gives up the layout item but leaves its widget as a child of m_tasks, so both are
    // deleted; otherwise old chips would remain next to the new ones.
    while (QLayoutItem *item = m_tasksLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Missing file info is treated like an empty task list: the whole block is hidden, heading
    // included.
    const QList<TaskInfo> tasks = state.fileInfo ? state.fileInfo->tasks : QList<TaskInfo> {};
    m_tasks->setVisible(!tasks.isEmpty());
    if (tasks.isEmpty())
        return;
    m_tasksLayout->addWidget(new QLabel(translate(QStringLiteral("attached_to_task")), m_tasks));
    for (const TaskInfo &task : tasks) {
        auto *chip = new QPushButton(task.title, m_tasks);
        chip->setObjectName(QStringLiteral("TaskChip"));
        chip->setCursor(Qt::PointingHandCursor);
        // The task is captured by value, because the list it comes from ends with this call while
        // the chip stays.
        connect(chip, &QPushButton::clicked, this, [this, task] { openTask(task); });
        m_tasksLayout->addWidget(chip, 0, Qt::AlignLeft);
    }
}

void DResourceView::closeViewer()
{
    // Inside an overlay the route has to close, not just the widget in it; without a route the
    // view closes itself.
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
    else
        close();
}

void DResourceView::confirmName()
{
    const ResourceViewState &state = m_bloc->state();
    const QString extension = ResourceViewBloc::splitExtension(state.fileContainer.fileData.fileName).second;
    // The editor holds only the part before the extension, so the extension of the current name is
    // put back as it was split off, with no dot added here.
    m_bloc->add(ResourceViewRenameFileEvent { state.fileContainer, m_nameEditor->toPlainText() + extension });
}

void DResourceView::saveAs()
{
    // Copied at the click, so the save still concerns this file if the user steps to another one
    // during a download.
    const ResourceFileContainer shown = m_bloc->state().fileContainer;
    const QString storedName = storedNameOf(shown);
    QPointer<DResourceView> self(this);
    // The second half of saving: ask for a target, then send the save event. It is kept as a
    // callable because it runs either at once or when a download has finished.
    auto saveStep = [self, shown, storedName] {
        if (!self)
            return;
        AppErrorZone::runDetached([](QPointer<DResourceView> self, ResourceFileContainer shown,
                                     QString storedName) -> QCoro::Task<> {
            const std::optional<QString> path = co_await FileSystemActions::showSaveAsDialog(
                self, suggestedSaveName(shown.fileData.fileName));
            // No path means no target was chosen. The view is checked again after the wait, since
            // it may have been destroyed while the dialog was open.
            if (!path || !self)
                co_return;
            self->m_bloc->add(ResourceViewSaveFileEvent { shown.fileData.fileName, storedName, *path });
        }(self, shown, storedName));
    };
    const std::shared_ptr<FileStorage> storage = m_services.files.storage;
    AppErrorZone::runDetached([](std::shared_ptr<FileStorage> storage, QString storedName,
                                 std::function<void()> saveStep,
                                 QPointer<DResourceView> self) -> QCoro::Task<> {
        // The dialog comes up only once the file is in local storage. If it is missing, a download
        // is requested with the save step as its completion callback; with no cloud bloc either,
        // nothing happens.
        if (co_await storage->fileExists(storedName)) {
            saveStep();
        } else if (CloudActionsBloc *cloud = self ? self->cloud() : nullptr) {
            cloud->add(CloudActionsDownloadFile { storedName, saveStep });
        }
    }(storage, storedName, saveStep, self));
}

void DResourceView::confirmDelete()
{
    QPointer<DResourceView> self(this);
    // The dialog's answer comes later, so the file to delete is fixed now and not read from the
    // state at that time.
    const ResourceFileContainer shown = m_bloc->state().fileContainer;
    AppErrorZone::runDetached(showConfirmationDialog(
        this, translate(QStringLiteral("delete_file_confirmation")),
        [self, shown] {
            if (!self)
                return;
            // Counted before the delete event is added, as handling that event may change the
            // list. With two files the viewer moves on to the next; with one or none it closes.
            const bool last = self->m_bloc->state().attachedFiles.size() < 2;
            self->m_bloc->add(ResourceViewDeleteResourceEvent { shown });
            if (last)
                self->closeViewer();
            else
                self->m_bloc->add(ResourceViewNextResourceEvent {});
        },
        translate(QStringLiteral("delete_file_title")), translate(QStringLiteral("yes")),
        translate(QStringLiteral("cancel_title"))));
}

void DResourceView::pickFolder()
{
    if (!m_services.pickFolder)
        return;
    const ResourceViewState &state = m_bloc->state();
    const SelectionType kind = pickerKindOf(state.fileContainer);
    // An empty text tells the picker that the file has no parent folder.
    const QString selected = state.parentItem ? state.parentItem->uuid : QString();
    QPointer<DResourceView> self(this);
    // The services are passed by value, so the picker function being awaited lives in the
    // coroutine frame until the answer comes, even if the view is destroyed before that.
    AppErrorZone::runDetached([](QPointer<DResourceView> self, SelectionType kind, QString selected,
                                 ResourceViewDependencies services) -> QCoro::Task<> {
        const std::optional<SelectionListItem> picked =
            co_await services.pickFolder(self ? self->m_folderChip : nullptr, kind, selected);
        // Without a pick no event is sent and the folder stays as it is.
        if (picked && self)
            self->m_bloc->add(ResourceViewParentFolderChangedEvent { picked });
    }(self, kind, selected, m_services));
}

void DResourceView::openTask(const TaskInfo &task)
{
    // Fetched before closing, since afterwards the view may no longer be part of that window.
    QWidget *context = window();
    closeViewer();
    QPointer<QWidget> top(context);
    // A zero timer waits for the next turn of the event loop, so this click handler has returned
    // before the navigation starts. With the window as context, the call is dropped if the window
    // is destroyed first.
    QTimer::singleShot(0, context, [top, task] {
        // A task with a parent first opens the location of that parent, then its card on top; a
        // task without one gets only the card.
        if (task.parentUuid)
            ListRowActions::openLocation(top.data(), RoutePaths::project.locationWith({ *task.parentUuid }));
        if (top)
            ListRowActions::showTaskCard(top, std::nullopt, task.uuid);
    });
}
