/*
 * Shows the attachments of one kind below the file folders of the same place, and turns what the
 * user does there into events. Data flows one way: the bloc's state reaches render(), which
 * refreshes the header, picks loading figure, placeholder or rows, and hands the lists to the
 * slivers, whose builders call back for row widgets. Menus, taps and drags don't touch those
 * lists; they add events to the bloc or the cloud actions, and the result comes back as a new
 * state. Opening and saving first ask the storage whether the file is there and otherwise request
 * a download. Work that waits holds the page through a QPointer and checks it again afterwards,
 * because the page may be closed meanwhile.
 */
#include "features/lists/files/resources_list_page.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/util/file_system_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/box_sliver.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"
#include "core/presentation/widgets/lists/qv_sliver_grid.h"
#include "core/presentation/widgets/lists/qv_sliver_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/lists/files/file_folder_dialog.h"
#include "features/lists/files/new_folder_button.h"
#include "features/lists/files/resource_type_button.h"
#include "features/lists/files/resources_auto_scroll.h"
#include "features/lists/files/resources_bloc.h"
#include "features/shared/files/file_system_actions.h"
#include "features/shared/files/parent_validator.h"

#include <QtCore/QEvent>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

// Inside a folder the kind is ignored and the style's directory icon is used. Kinds without a
// glyph, such as media and video, leave the switch through its default and end at the same icon.
QIcon headerIcon(ResourceListType type, bool inFolder, const QColor &ink)
{
    if (!inFolder) {
        switch (type) {
        case ResourceListType::image:
            return glyphIcon(QChar(0xE869), ink, 32);
        case ResourceListType::file:
            return glyphIcon(QChar(0xE86D), ink, 32);
        case ResourceListType::audio:
            return glyphIcon(QChar(0xE870), ink, 32);
        default:
            break;
        }
    }
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

// Gives a translation key, not a text; render() translates it and uses it only outside folders,
// where there is no folder title to show.
QString headerTitleKey(ResourceListType type)
{
    switch (type) {
    case ResourceListType::image:
        return QStringLiteral("photo_and_video");
    case ResourceListType::file:
        return QStringLiteral("other_files");
    case ResourceListType::audio:
        return QStringLiteral("audio_recordings");
    default:
        return QStringLiteral("file");
    }
}

// The name by which the storage and the cloud actions are asked about a file, as opposed to
// `fileName`, which is the one suggested to the user. A missing original name becomes an empty
// string.
QString storedName(const ResourceFileContainer &container)
{
    return container.fileData.originalFileName.value_or(QString());
}

// Synced names are outside input: no path separators in a suggested file name.
QString saveName(QString displayName)
{
    // Works on its own copy, so the caller's name stays as it was. Each separator becomes one
    // underscore: "a/b\c.txt" turns into "a_b_c.txt".
    displayName.replace(QLatin1Char('/'), QLatin1Char('_'));
    displayName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return displayName;
}

// Null for a null item and for rows that hold no attachment, such as folders, so callers can use
// it as a type test. The result shares ownership of the data and outlives the row.
std::shared_ptr<const ResourceFileContainer> containerOf(const ListItemRef &item)
{
    if (auto *row = dynamic_cast<const ResourceContainerItem *>(item.get()))
        return row->data;
    return nullptr;
}

} // namespace

// `m_refresh` is initialised from `m_view`, so `m_view` has to be declared before it in the class:
// members are initialised in the order of declaration, not in the order written here.
ResourcesListPage::ResourcesListPage(ResourcesBloc *bloc, ResourceScreenDependencies services,
                                     QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
    , m_view(new SliverScrollView)
    , m_refresh(new QVRefreshIndicator(m_view, this))
{
    setObjectName(QStringLiteral("ResourcesListPage"));
    auto *layout = new QVBoxLayout(this);
    // paintEvent() draws the drop frame in this margin. Children cover what their parent paints,
    // so with a smaller margin part of the 4 pixel frame would be hidden.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_refresh);
    m_view->setFrameShape(QFrame::NoFrame);
    // The indicator stands in the layout for the view, which shrinks to its content while the
    // loading figure or the placeholder fills the rest: it takes the view's size and policy.
    m_refresh->installEventFilter(this);
    // Both the callback and the source it returns may be missing; the page then works without pull
    // to refresh.
    if (PullToRefreshSource *source = m_services.pullToRefresh ? m_services.pullToRefresh() : nullptr) {
        m_refresh->setSource(source);
        connect(source, &PullToRefreshSource::signedInChanged, this, &ResourcesListPage::updatePullEnabled);
    }
    updatePullEnabled();

    m_header = buildHeader();
    // The builder holds a guarded pointer, so it gives null instead of a dangling address once the
    // header has been deleted.
    QPointer<QWidget> header = m_header;
    m_headerSliver = new BoxSliver([header]() -> QWidget * { return header; }, this);
    m_view->addSliver(m_headerSliver);
    // Makes a new widget on each call, because the two spaces above and below the folders can't
    // share one.
    auto spacer = [] {
        auto *space = new QWidget;
        space->setFixedHeight(16);
        return space;
    };
    m_topSpace = new BoxSliver(spacer, this);
    m_view->addSliver(m_topSpace);
    m_folders = new QVSliverList(m_view);
    m_folders->setItemBuilder([this](const ListItemRef &item, int) { return buildFolderRow(item); });
    m_bottomSpace = new BoxSliver(spacer, this);
    m_view->addSliver(m_bottomSpace);

    // Read once, when the page is built: images get a grid, other kinds a list. The page doesn't
    // switch later, and render() fills whichever of the two exists.
    const bool grid = m_bloc->state().listType == ResourceListType::image;
    SliverDragSource::Callbacks drag;
    // One set of callbacks serves folders and attachments. They look up `m_autoScroll` only when a
    // drag happens, which is why it may be created further down, after they have been handed out.
    drag.started = [this] { m_autoScroll->dragStarted(); };
    drag.updated = [this](const ListDragUpdate &update) {
        // Auto scroll gets the pointer's height within the window, not on the screen. If the
        // window's content starts at global y 200 and is 800 high, a pointer at global y 950 is
        // reported as 750 of 800.
        QWidget *top = window();
        m_autoScroll->dragUpdated(top->mapFromGlobal(update.globalPosition).y(), top->height());
    };
    drag.ended = [this] { m_autoScroll->dragEnded(); };
    m_folders->setDragCallbacks(drag);
    if (grid) {
        m_grid = new QVSliverGrid(m_view);
        m_grid->setSectionHeaderBuilder(
            [](const ListSection &section, int) { return new ListSectionHeader(section.title); });
        m_grid->setTileBuilder([this](const ListItemRef &item, int) { return buildAttachment(item); });
        m_grid->setDragCallbacks(drag);
    } else {
        m_list = new QVSliverList(m_view);
        m_list->setSectionHeaderBuilder(
            [](const ListSection &section, int) { return new ListSectionHeader(section.title); });
        m_list->setItemBuilder([this](const ListItemRef &item, int) { return buildAttachment(item); });
        m_list->setDragCallbacks(drag);
    }
    m_autoScroll = new ResourcesAutoScroll(m_view, this);

    // The whole page takes desktop files of the list's kind.
    QPointer<ResourcesListPage> self(this);
    // Entering files are judged by their names, and only an accepted drag shows the frame. Both
    // dropping and leaving take it down again, so each way out of the hover resets it.
    QVFileDropTarget::attach(
        this,
        { .onDragEnter = [self](QVFileDropData data) -> QCoro::Task<std::optional<bool>> {
             if (!self)
                 co_return false;
             const bool yes = self->acceptsFiles(data.fileNames.value_or(QStringList {}));
             if (yes)
                 self->setDragOver(true);
             co_return yes;
         },
          .onDrop =
              [self](QVFileDropData data) {
                  if (!self)
                      return;
                  self->setDragOver(false);
                  // The files go to the folder the page shows, or to the top level if there is
                  // none, together with the folder kind of the list. Without a `dropFiles` service
                  // the drop has no effect.
                  if (self->m_services.dropFiles)
                      self->m_services.dropFiles(data.files.value_or(QList<PlatformFileData> {}),
                                                 self->m_bloc->fileFolderUuid(), self->folderKind());
              },
          .onDragLeave =
              [self] {
                  if (self)
                      self->setDragOver(false);
              } });

    // The listener covers later states, the direct call draws the one already there. This stays at
    // the end because render() uses the header, the slivers and the list made above.
    m_bloc->listen(this, [this](const ResourcesState &) { render(); });
    render();
}

ResourcesListPage::~ResourcesListPage() = default;

// Asks for the source afresh on each call instead of keeping it. No source and a signed-out one
// are treated alike: pulling is off.
void ResourcesListPage::updatePullEnabled()
{
    PullToRefreshSource *source = m_services.pullToRefresh ? m_services.pullToRefresh() : nullptr;
    m_refresh->setPullEnabled(source && source->isSignedIn());
}

// When the indicator's layout has to be redone, copies the view's current size policy to it and
// has the page's layout measure it again. The event is not swallowed, so the indicator still
// handles it itself.
bool ResourcesListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_refresh && event->type() == QEvent::LayoutRequest) {
        m_refresh->setSizePolicy(m_view->sizePolicy());
        m_refresh->updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

// The part of the page below the header, which scrolls with the content. In a page 600 high, a
// header ending at y 64 leaves an area from 64 with height 536; scrolled so far that it ends at
// -20, it is clamped to 0 and the whole page counts. The same goes for a hidden header.
QRect ResourcesListPage::bodyArea() const
{
    int top = 0;
    if (m_header && m_header->isVisible())
        top = std::clamp(m_header->mapTo(this, QPoint(0, m_header->height())).y(), 0, height());
    return QRect(0, top, width(), height() - top);
}

// Expects `before` to be a picture of `area` taken before the body was changed. A fade still
// running is dropped first, so overlays don't pile up. That delete relies on `m_fadeOverlay`
// turning null by itself, as a QPointer does, after a finished fade has removed its label.
void ResourcesListPage::fadeFrom(const QPixmap &before, const QRect &area)
{
    delete m_fadeOverlay;
    auto *overlay = new QLabel(this);
    overlay->setObjectName(QStringLiteral("ResourcesBodyFade"));
    // Clicks during the fade go to the new rows underneath rather than to the old picture.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setPixmap(before);
    overlay->setGeometry(area);
    // Effect and animation are children of the label: deleting it, at the end or in mid-fade, ends
    // both with it.
    auto *opacity = new QGraphicsOpacityEffect(overlay);
    overlay->setGraphicsEffect(opacity);
    overlay->show();
    overlay->raise();
    // The old body fades out over the new one: together a linear cross-fade.
    auto *animation = new QPropertyAnimation(opacity, "opacity", overlay);
    animation->setDuration(bodyFadeMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::Linear);
    connect(animation, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    animation->start();
    m_fadeOverlay = overlay;
}

// Folders know fewer kinds than lists: images, videos and media share the media folders, and
// whatever is neither those nor audio uses file folders.
QVFileFolderType ResourcesListPage::folderKind() const
{
    switch (m_bloc->state().listType) {
    case ResourceListType::audio:
        return QVFileFolderType::audio;
    case ResourceListType::image:
    case ResourceListType::media:
    case ResourceListType::video:
        return QVFileFolderType::media;
    default:
        return QVFileFolderType::file;
    }
}

// Treats the page itself as the parent to be checked: its folder, or an empty uuid at the top
// level, with the folder kind of the list. Names are enough for the answer, so it can be given
// while the files still hover.
bool ResourcesListPage::acceptsFiles(const QStringList &fileNames) const
{
    ParentValidator validator(
        FilesDependencies { m_services.importServices.storage, m_services.importServices.transactions,
                            m_services.importServices.changes },
        { m_bloc->fileFolderUuid().value_or(QString()), QVObjectType::fileFolder, folderKind() });
    return validator.canBeParentForFiles(fileNames);
}

void ResourcesListPage::setDragOver(bool dragOver)
{
    // Without this check each repeated call with the same value would cause a repaint.
    if (m_dragOver == dragOver)
        return;
    m_dragOver = dragOver;
    update();
}

void ResourcesListPage::paintEvent(QPaintEvent *)
{
    if (!m_dragOver)
        return;
    QPainter painter(this);
    painter.setPen(QPen(ui::appColors(this).accentColor, 4));
    // A pen 4 wide reaches 2 pixels to either side of its line. Moved inwards by 2, the left line
    // lies at x 2 and covers 0 to 4, so the frame is not cut off at the page's edge.
    painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
}

// Returns an empty holder. render() finds its layout without entries and fills it, and later swaps
// only the content, so the sliver keeps pointing at the same widget.
QWidget *ResourcesListPage::buildHeader()
{
    // Kept by the page; the scroll view places it while the header row is in view.
    auto *holder = new QWidget(m_view->viewport());
    holder->hide();
    holder->setObjectName(QStringLiteral("ResourcesListHeader"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return holder;
}

// Brings the page in line with the bloc's current state and may run any number of times. The order
// counts: the old body is photographed before anything below the header changes, and the fade is
// started when the new body is in place.
void ResourcesListPage::render()
{
    const ResourcesState &state = m_bloc->state();
    // Whether the page is in a folder comes from the route, so it is known before anything has
    // been read. The folder's title comes from the state and is empty until a read has supplied
    // it.
    const bool inFolder = m_bloc->fileFolderUuid().has_value();
    const QString title =
        inFolder ? state.fileFolderTitle.value_or(QString()) : translate(headerTitleKey(state.listType));
    // The header is rebuilt only when its title changes, so its buttons survive ordinary re-reads.
    // The count covers the first run: a folder whose title is not yet read has an empty title,
    // equal to a still empty `m_headerTitle`, and would otherwise get no header.
    if (m_header && (title != m_headerTitle || m_header->layout()->count() == 0)) {
        m_headerTitle = title;
        // takeAt() takes the entry out of the layout but deletes neither it nor its widget, so
        // both are deleted here.
        while (QLayoutItem *item = m_header->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        auto *buttons = new QWidget;
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        const bool audio = state.listType == ResourceListType::audio;
        auto *add = new ResourceTypeButton(
            translate(audio ? QStringLiteral("audio") : QStringLiteral("file")), [this] { addFiles(); });
        row->addWidget(add);
        QPointer<ResourcesListPage> self(this);
        row->addWidget(new NewFolderButton([self] {
            if (!self)
                return;
            // No uuid is passed where the edit entry of a folder row passes one, as there is no
            // folder yet. The last argument makes the page's folder the parent of the new one.
            AppErrorZone::runDetached(showFileFolderPopup(self, self->m_bloc->state().listType,
                                                          self->m_services.folderDialog, std::nullopt,
                                                          self->m_bloc->fileFolderUuid()));
        }));
        auto *header = new ListHeader(
            title, headerIcon(state.listType, inFolder, ui::appColors(this).accentColor), false, buttons);
        header->setObjectName(QStringLiteral("ListHeader"));
        m_header->layout()->addWidget(header);
    }

    // Loading, or nothing at all: the placeholder below the header.
    const bool empty = state.items.isEmpty() && state.fileFolders.isEmpty();
    // Loading wins even if the state still holds rows. A single folder without any attachment
    // already counts as rows, not as an empty page.
    const BodyKind kind = state.isLoading ? BodyKind::loading
        : empty                           ? BodyKind::placeholder
                                          : BodyKind::rows;
    QPixmap before;
    QRect area;
    // Only a change of kind fades. New rows replacing rows appear directly, and so do the first
    // render and changes on a hidden page.
    const bool fade = kind != m_bodyKind && m_bodyKind != BodyKind::none && isVisible();
    if (fade) {
        area = bodyArea();
        // Has to come before the status widget and the lists are replaced, or the picture would
        // show the new body. With an empty area `before` stays null, which skips the fade at the
        // end.
        if (!area.isEmpty())
            before = grab(area);
    }
    m_bodyKind = kind;
    // The loading figure or placeholder is found again by its object name and made anew on each
    // render, even if the kind is the same. When there is none the pointer is null and the delete
    // does nothing.
    QWidget *status = findChild<QWidget *>(QStringLiteral("ResourcesStatus"), Qt::FindDirectChildrenOnly);
    delete status;
    m_view->setShrinkWrap(state.isLoading || empty);
    if (state.isLoading || empty) {
        QWidget *shown = nullptr;
        if (state.isLoading) {
            auto *loading = new LoadingIndicator(QColor(), this);
            ThemeHolder::follow(loading,
                                [loading] { loading->setColor(ui::appColors(loading).accentColor); });
            loading->setFixedSize(56, 56);
            shown = new QWidget(this);
            auto *centre = new QVBoxLayout(shown);
            centre->addWidget(loading, 0, Qt::AlignCenter);
        } else {
            shown = new ListPlaceholder(translate(QStringLiteral("files")),
                                        translate(QStringLiteral("files_placeholder")), MethodLinks::files(),
                                        DesktopIcon::of(DesktopIcons::cloud), this);
        }
        shown->setObjectName(QStringLiteral("ResourcesStatus"));
        // The cast holds because the constructor gives the page a QVBoxLayout. The stretch of 1
        // lets the widget take the height left over by the shrunken view.
        static_cast<QVBoxLayout *>(layout())->addWidget(shown, 1);
    }
    // Folders are passed without sections, so no section headings appear among them.
    m_folders->setList({}, state.fileFolders);
    if (m_grid)
        m_grid->setList(state.sections, state.items);
    if (m_list)
        m_list->setList(state.sections, state.items);
    // Last, so that the overlay is raised above the widgets just added.
    if (!before.isNull())
        fadeFrom(before, area);
}

// Wraps the row in a drag target, so a folder can be opened, edited, deleted and dropped on. The
// callbacks keep copies of uuid, type and name and don't depend on the item staying alive. Throws
// for an item that is not a folder.
QWidget *ResourcesListPage::buildFolderRow(const ListItemRef &item)
{
    auto folder = std::dynamic_pointer_cast<const FileFolderItemInfo>(item);
    if (!folder)
        throw QVException(QStringLiteral("Unknown list item type"));
    const QString uuid = folder->uuid;
    const QVFileFolderType type = folder->type;
    const QString name = folder->title;
    QPointer<ResourcesListPage> self(this);
    // Puts the entries together when called, so colour and translations are those of that moment.
    // Each entry checks the page once more, since it may run after the menu was built.
    auto menu = [self, uuid, name]() -> QList<PopupMenuItemData> {
        if (!self)
            return {};
        const QColor ink = ui::appColors(self).contrastTextColor;
        return {
            PopupMenuItemData(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              translate(QStringLiteral("file_folder.edit")),
                              [self, uuid] {
                                  if (self)
                                      AppErrorZone::runDetached(
                                          showFileFolderPopup(self, self->m_bloc->state().listType,
                                                              self->m_services.folderDialog, uuid));
                              }),
            PopupMenuItemData(
                glyphIcon(QChar(0xE839), ink, 20), translate(QStringLiteral("file_folder.delete")),
                [self, uuid, name] {
                    if (!self)
                        return;
                    AppErrorZone::runDetached(showConfirmationDialog(
                        self,
                        translate(QStringLiteral("delete_filefolder_with_files"),
                                  QVariantMap { { QStringLiteral("name"),
                                                  QVariant(QLatin1Char('"') + name + QLatin1Char('"')) } }),
                        [self, uuid] {
                            // The event is added only from the confirmation, so opening the dialog
                            // changes nothing yet.
                            if (self)
                                self->m_bloc->add(ResourcesDeleteFileFolder { uuid });
                        },
                        translate(QStringLiteral("file_folder.delete")), translate(QStringLiteral("yes")),
                        translate(QStringLiteral("cancel_title"))));
                }),
        };
    };
    auto tap = [self, uuid, type] {
        if (!self)
            return;
        // Goes by the folder's own type, not by the list the page shows. Media folders open under
        // the images route, and types other than media and audio under the files route.
        const RoutePath &route = type == QVFileFolderType::media ? RoutePaths::resourceImages
            : type == QVFileFolderType::audio                    ? RoutePaths::resourceAudioRecordings
                                                                 : RoutePaths::resourceFiles;
        const QString location = route.locationWith({ uuid });
        if (self->m_services.openLocation)
            self->m_services.openLocation(location);
        else
            ListRowActions::openLocation(self.data(), location);
    };
    QWidget *row = ListItemsFactory::fileFolder(folder, QColor(Qt::transparent), {}, {}, menu, tap);
    // The three callbacks share one highlight: the first sets it after a positive check, while
    // accepting a row and leaving the target both remove it.
    auto *target = new QVDragTarget(
        row,
        [self, uuid, type](QVDragData data) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await self->folderWillAccept(uuid, type, data.item);
        },
        [self, uuid](const QVDragData &data) {
            if (self)
                self->folderAccept(uuid, data.item);
        },
        [self, uuid] {
            if (self)
                self->setHighlight(uuid, false);
        });
    // The name has to match the selector in setHighlight(). WA_StyledBackground is needed too,
    // because a QWidget subclass doesn't draw a style sheet's border by itself.
    target->setObjectName(QStringLiteral("FileFolderDragTarget"));
    target->setAttribute(Qt::WA_StyledBackground);
    // Lets setHighlight() find the widget by folder uuid. A row built again for the same folder
    // replaces the earlier entry.
    m_folderTargets.insert(uuid, target);
    return target;
}

// Decides whether the dragged row may move into this folder, and sets the highlight if so. The
// arguments are taken by value because the coroutine pauses at the validator, when references to
// the caller's variables might no longer hold.
QCoro::Task<bool> ResourcesListPage::folderWillAccept(QString folderUuid, QVFileFolderType type,
                                                      ListItemRef dragged)
{
    QPointer<ResourcesListPage> self(this);
    if (!dragged)
        co_return false;
    // The row over itself is refused outright.
    if (std::dynamic_pointer_cast<const FileFolderItemInfo>(dragged) && dragged->uuid == folderUuid)
        co_return false;
    // Reduces the dragged row to what the validator is given: uuid, object type and the kind of
    // folder or resource. An attachment without a `resource` has no kind to compare and is refused
    // like an unknown row.
    ParentValidatorRow row;
    row.uuid = dragged->uuid;
    if (auto folder = std::dynamic_pointer_cast<const FileFolderItemInfo>(dragged)) {
        row.objectType = QVObjectType::fileFolder;
        row.fileFolderType = folder->type;
    } else if (auto container = containerOf(dragged); container && container->resource) {
        row.objectType = QVObjectType::resource;
        row.resourceType = container->resource->type;
    } else {
        co_return false;
    }
    // The parent checked here is the folder under the pointer, unlike in acceptsFiles(), where it
    // is the page's own.
    const ParentValidator validator(FilesDependencies { m_services.importServices.storage,
                                                        m_services.importServices.transactions,
                                                        m_services.importServices.changes },
                                    { folderUuid, QVObjectType::fileFolder, type });
    const bool yes = co_await validator.canBeParentFor(row);
    // A refused row gets no highlight and no move.
    if (!self || !yes)
        co_return false;
    self->setHighlight(folderUuid, true);
    co_return true;
}

// Takes the highlight away before anything else, so it also goes when the row is null or of an
// unknown type. The validator is not asked again; that was the part of folderWillAccept(). The
// move itself is left to the bloc, and the lists change when its new state arrives.
void ResourcesListPage::folderAccept(QString folderUuid, const ListItemRef &dragged)
{
    setHighlight(folderUuid, false);
    if (!dragged)
        return;
    if (auto folder = std::dynamic_pointer_cast<const FileFolderItemInfo>(dragged)) {
        m_bloc->add(ResourcesMoveFileFolder { folder->uuid, folderUuid });
    } else if (auto container = containerOf(dragged)) {
        m_bloc->add(ResourcesMoveFile { *container, folderUuid });
    }
}

// Chooses the widget by the concrete item type and throws for one that is not image, audio or
// file. The callbacks share a copy of the container, so they act on the attachment this widget was
// built for, even if the state has moved on.
QWidget *ResourcesListPage::buildAttachment(const ListItemRef &item)
{
    const std::shared_ptr<const ResourceFileContainer> data = containerOf(item);
    if (!data)
        throw QVException(QStringLiteral("Unknown list item type"));
    const ResourceFileContainer container = *data;
    QPointer<ResourcesListPage> self(this);
    auto tap = [self, container] {
        if (self)
            self->tapAttachment(container);
    };
    auto remove = [self, container] {
        if (self)
            self->deleteAttachment(container);
    };
    if (auto image = std::dynamic_pointer_cast<const ImageItemInfo>(item)) {
        // An image tile may stand for a video, so the type is taken from the resource. It only
        // serves to pick the menu's delete label, with image as the fallback.
        const QVResourceType type = container.resource ? container.resource->type : QVResourceType::image;
        return ListItemsFactory::image(
            image, remove,
            [self, container, type] {
                return self ? self->attachmentMenu(container, type) : QList<PopupMenuItemData> {};
            },
            tap, cloudActions());
    }
    // File and audio rows act only through their menu and a tap: no delete, save or share action
    // of their own.
    if (auto audio = std::dynamic_pointer_cast<const AudioItemInfo>(item)) {
        return ListItemsFactory::audio(
            audio, {}, {}, {},
            [self, container] {
                return self ? self->attachmentMenu(container, QVResourceType::audio)
                            : QList<PopupMenuItemData> {};
            },
            tap, cloudActions());
    }
    if (auto file = std::dynamic_pointer_cast<const FileItemInfo>(item)) {
        return ListItemsFactory::file(
            file, {}, {}, {},
            [self, container] {
                return self ? self->attachmentMenu(container, QVResourceType::file)
                            : QList<PopupMenuItemData> {};
            },
            tap, cloudActions());
    }
    throw QVException(QStringLiteral("Unknown list item type"));
}

// The same three entries serve each kind of attachment; `type` affects nothing but the wording of
// the delete entry.
QList<PopupMenuItemData> ResourcesListPage::attachmentMenu(const ResourceFileContainer &container,
                                                           QVResourceType type)
{
    QPointer<ResourcesListPage> self(this);
    // Every tile builds its menu: the icons are drawn once per page and colour.
    const QColor ink = ui::appColors(this).contrastTextColor;
    // The ink is part of the test because the glyph is drawn in that colour: after a theme change
    // the old icons would no longer fit.
    if (m_menuIcons.isEmpty() || m_menuIconInk != ink) {
        QStyle *style = QApplication::style();
        m_menuIconInk = ink;
        // The order is fixed by the entries below, which take 0 for sharing, 1 for saving and 2
        // for deleting.
        m_menuIcons = { style->standardIcon(QStyle::SP_DriveNetIcon),
                        style->standardIcon(QStyle::SP_DialogSaveButton), glyphIcon(QChar(0xE839), ink, 20) };
    }
    // Videos share the wording for images; types not named here keep the one for files.
    QString deleteKey = QStringLiteral("delete_file_title");
    if (type == QVResourceType::audio)
        deleteKey = QStringLiteral("delete_audio_title");
    else if (type == QVResourceType::image || type == QVResourceType::video)
        deleteKey = QStringLiteral("delete_image_title");
    return {
        PopupMenuItemData(m_menuIcons.at(0), translate(QStringLiteral("share_link")),
                          [self, container] {
                              if (self)
                                  self->shareAttachment(container);
                          }),
        PopupMenuItemData(m_menuIcons.at(1), translate(QStringLiteral("save_as")),
                          [self, container] {
                              if (self)
                                  self->saveAttachment(container);
                          }),
        PopupMenuItemData(m_menuIcons.at(2), translate(deleteKey),
                          [self, container] {
                              if (self)
                                  self->deleteAttachment(container);
                          }),
    };
}

// Does nothing for a folder that has no row. The selector names the target, so the border is not
// inherited by the widgets inside it, and the property records the state for isHighlighted().
void ResourcesListPage::setHighlight(const QString &folderUuid, bool on)
{
    QWidget *target = m_folderTargets.value(folderUuid);
    if (!target)
        return;
    target->setStyleSheet(
        on ? QStringLiteral("#FileFolderDragTarget { border: 2px solid %1; border-radius: 12px; }")
                 .arg(ui::appColors(this).accentColor.name())
           : QString());
    target->setProperty("highlighted", on);
}

bool ResourcesListPage::isHighlighted(const QString &folderUuid) const
{
    QWidget *target = m_folderTargets.value(folderUuid);
    return target && target->property("highlighted").toBool();
}

// May be null, so callers have to test the result. They fetch it again after a wait instead of
// keeping the pointer across it.
CloudActionsBloc *ResourcesListPage::cloudActions() const
{
    return m_services.cloudActions ? m_services.cloudActions() : nullptr;
}

// Three outcomes: a file being downloaded is left alone, a stored one opens in the viewer, and one
// not stored is requested for download. That request carries no follow-up step, unlike the one in
// saveAttachment().
void ResourcesListPage::tapAttachment(const ResourceFileContainer &container)
{
    CloudActionsBloc *cloud = cloudActions();
    // Being downloaded: wait for it.
    if (cloud && cloud->state().progressOf(storedName(container)))
        return;
    QPointer<ResourcesListPage> self(this);
    const std::shared_ptr<FileStorage> storage = m_services.importServices.storage;
    // The lambda captures nothing and receives all it needs as parameters, which are copied into
    // the coroutine. Captures would live in the temporary lambda object, which is gone at the end
    // of this statement while the coroutine may still be waiting. The other detached coroutines
    // here follow the same rule.
    AppErrorZone::runDetached([](QPointer<ResourcesListPage> self, std::shared_ptr<FileStorage> storage,
                                 ResourceFileContainer container) -> QCoro::Task<> {
        const bool local = storage && co_await storage->fileExists(storedName(container));
        if (!self)
            co_return;
        if (local) {
            // Set on the coroutine's own copy, since the storage has just confirmed the file
            // whatever the list's data said.
            container.isLocal = true;
            if (self->m_services.openViewer)
                self->m_services.openViewer(self, container, self->m_bloc->state().listType);
        } else if (CloudActionsBloc *cloud = self->cloudActions()) {
            cloud->add(CloudActionsDownloadFile { storedName(container), {} });
        }
    }(self, storage, container));
}

void ResourcesListPage::saveAttachment(const ResourceFileContainer &container)
{
    QPointer<ResourcesListPage> self(this);
    // The part that follows once the file is stored: ask for a path, then let the bloc copy. It is
    // a separate callable because it runs either at once or after a download.
    auto saveStep = [self, container] {
        AppErrorZone::runDetached(
            [](QPointer<ResourcesListPage> self, ResourceFileContainer container) -> QCoro::Task<> {
                if (!self)
                    co_return;
                const std::optional<QString> path =
                    co_await FileSystemActions::showSaveAsDialog(self, saveName(container.fileData.fileName));
                // No path means there is nowhere to save, and the page may have been closed while
                // the dialog was open; either ends the step without an event.
                if (!path || !self)
                    co_return;
                self->m_bloc->add(
                    ResourcesSaveFile { container.fileData.fileName, storedName(container), *path });
            }(self, container));
    };
    const std::shared_ptr<FileStorage> storage = m_services.importServices.storage;
    AppErrorZone::runDetached([](std::shared_ptr<FileStorage> storage, QString name,
                                 std::function<void()> saveStep,
                                 QPointer<ResourcesListPage> self) -> QCoro::Task<> {
        // A stored file goes straight to the dialog. Otherwise `saveStep` travels with the
        // download request, so the user isn't asked for a path before then. Without cloud actions
        // nothing happens.
        if (storage && co_await storage->fileExists(name))
            saveStep();
        else if (CloudActionsBloc *cloud = self ? self->cloudActions() : nullptr)
            cloud->add(CloudActionsDownloadFile { name, saveStep });
    }(storage, storedName(container), saveStep, self));
}

// Serves both the image tile's own delete action and the menu entry. The container is copied into
// the confirmation, which may come long after the caller's reference has ended.
void ResourcesListPage::deleteAttachment(const ResourceFileContainer &container)
{
    QPointer<ResourcesListPage> self(this);
    AppErrorZone::runDetached(showConfirmationDialog(
        this, translate(QStringLiteral("delete_file_confirmation")),
        [self, container] {
            if (self)
                self->m_bloc->add(ResourcesDeleteResource { container });
        },
        translate(QStringLiteral("delete_file_title")), translate(QStringLiteral("yes")),
        translate(QStringLiteral("cancel_title"))));
}

// Only asks for the public link by the stored name; without cloud actions the entry has no effect.
void ResourcesListPage::shareAttachment(const ResourceFileContainer &container)
{
    if (CloudActionsBloc *cloud = cloudActions())
        cloud->add(CloudActionsRequestPublicFileUrl { storedName(container) });
}

// Kind and folder are read before any dialog opens, so the files land where the button was
// pressed. Kinds other than audio, file and image throw here, in the caller, and not inside the
// detached coroutine.
void ResourcesListPage::addFiles()
{
    const ResourceListType type = m_bloc->state().listType;
    const std::optional<QString> folder = m_bloc->fileFolderUuid();
    QPointer<ResourcesListPage> self(this);
    if (type != ResourceListType::audio && type != ResourceListType::file && type != ResourceListType::image)
        throw QVException(QStringLiteral("Unknown list type"));
    AppErrorZone::runDetached([](QPointer<ResourcesListPage> self, ResourceListType type,
                                 std::optional<QString> folder) -> QCoro::Task<> {
        if (!self)
            co_return;
        // A copy, so that the recorder or picker function being waited for stays alive even if the
        // page and its own services are deleted meanwhile.
        const ResourceScreenDependencies services = self->m_services;
        if (type == ResourceListType::audio) {
            if (!services.recordAudioNote)
                co_return;
            const std::optional<PlatformFileData> note = co_await services.recordAudioNote(self);
            if (note && self)
                self->m_bloc->add(ResourcesAttachFiles { { *note }, folder, AttachedFileType::audio, true });
            co_return;
        }
        const PickerFileType filter =
            type == ResourceListType::image ? PickerFileType::media : PickerFileType::any;
        // A `pickFiles` service takes the place of the system dialog when one is set. The picked
        // files are of use only while the page exists, hence the check after it.
        const QList<PlatformFileData> picked = services.pickFiles
            ? co_await services.pickFiles(self, filter)
            : co_await FileSystemActions::pickFiles(self, filter);
        if (!self)
            co_return;
        if (type == ResourceListType::file) {
            self->m_bloc->add(ResourcesAttachFiles { picked, folder, AttachedFileType::file });
            co_return;
        }
        // Videos picked here are stored as videos, pictures as images.
        QList<PlatformFileData> images;
        QList<PlatformFileData> videos;
        // Whatever the file name doesn't mark as a video is counted as an image, so no picked file
        // is lost between the two lists.
        for (const PlatformFileData &file : picked)
            (FileSystemHelper::fileTypeBy(file.fileName) == QVResourceType::video ? videos : images)
                .append(file);
        // One video and two pictures give two events: first the pictures, then the video. The
        // image event is sent even with an empty list, the video event only if there are videos.
        self->m_bloc->add(ResourcesAttachFiles { images, folder, AttachedFileType::image });
        if (!videos.isEmpty())
            self->m_bloc->add(ResourcesAttachFiles { videos, folder, AttachedFileType::video });
    }(self, type, folder));
}
