/*
 * Builds the dialog for a file folder and connects it to its FileFolderBloc. Typing, picking and
 * removing become events for the bloc, and its states come back through render, which updates the
 * widgets. Saving and both pickers run as detached coroutines that hold the dialog by QPointer,
 * since it may close while they wait. showFileFolderPopup is the way in: it creates the bloc,
 * queues its init event and opens the sheet, and the dialog then takes the bloc over until its
 * destructor disposes of it.
 */
#include "features/lists/files/file_folder_dialog.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/text_style.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/files/file_folder_bloc.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/empty_object_title_error.h"
#include "features/shared/edit/file_edit_list_item.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

namespace {

constexpr QChar folderGlyph(0xE84B);

// Picks the folder list that matches the folder kind, so a media folder is offered only media
// folders as parents. `file` leaves the switch and uses the last return, which also covers a value
// outside the enum.
SelectionType selectionTypeOf(QVFileFolderType type)
{
    switch (type) {
    case QVFileFolderType::media:
        return SelectionType::fileFolderMedia;
    case QVFileFolderType::audio:
        return SelectionType::fileFolderAudio;
    case QVFileFolderType::file:
        break;
    }
    return SelectionType::fileFolderFile;
}

} // namespace

FileFolderDialog::FileFolderDialog(FileFolderBloc *bloc, FileFolderDialogDependencies services,
                                   QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    // With a QObject parent the bloc would be deleted along with it, possibly in the middle of a
    // save. The destructor ends its life through dispose instead.
    m_bloc->setParent(nullptr);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 20, 24, 20);
    bodyLayout->setSpacing(16);

    // The text callback holds the bloc weakly, so a late text change does nothing once the bloc is
    // gone.
    QPointer<FileFolderBloc> holder(m_bloc);
    m_name = new RoundedTextEditor(translate(QStringLiteral("file_folder.folder_name")),
                                   translate(QStringLiteral("file_folder.enter_folder_name")),
                                   m_bloc->state().title, [holder](const QString &text) {
                                       if (holder)
                                           holder->add(FileFolderTitleChangedEvent { text });
                                   });
    bodyLayout->addWidget(m_name);

    m_parentRow =
        new ObjectItem(translate(QStringLiteral("file_folder.parent_folder")), folderGlyph,
                       translate(QStringLiteral("file_folder.no_folder")), [this] { openParentPicker(); });
    bodyLayout->addWidget(m_parentRow);

    const TextStyle buttonText { .size = 14, .weight = 600 };
    auto *addFiles = new QVFilledButton(translate(QStringLiteral("file_folder.pick_files")), QSize(160, 40),
                                        QColor(), 12, buttonText, [this] { openFilePicker(); });
    // The background depends on dark mode, so it is set through the theme holder; the empty QColor
    // passed above is only a placeholder.
    ThemeHolder::follow(addFiles, [addFiles] {
        addFiles->setBackgroundColor(editstyle::boxColor(ui::isDarkMode(addFiles)));
    });
    addFiles->setAccessibleName(translate(QStringLiteral("file_folder.pick_files")));
    m_addFiles = addFiles;
    bodyLayout->addWidget(m_addFiles, 0, Qt::AlignLeft);

    m_fileList = new QWidget;
    m_fileLayout = new QVBoxLayout(m_fileList);
    m_fileLayout->setContentsMargins(0, 0, 0, 0);
    m_fileLayout->setSpacing(8);
    auto *scroll = new QScrollArea;
    // Lets the list take the width and height of the viewport; without it the rows would keep
    // their size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_fileList);
    // The stretch gives the list the remaining height, so many attachments scroll while the name
    // and the parent row stay in view.
    bodyLayout->addWidget(scroll, 1);

    // The edited folder is given to the bloc at construction, so the title is right even before
    // init has run.
    const QString title = m_bloc->editedFolder() ? translate(QStringLiteral("edit_title"))
                                                 : translate(QStringLiteral("file_folder.new"));
    m_page = new EditPageScaffold(title, body, [this] { requestSave(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // Ctrl+S also works while a child such as the name field has the focus, but not from elsewhere
    // in the window.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &FileFolderDialog::requestSave);

    // Must follow the creation of the widgets, since render uses them. The direct call shows the
    // state the bloc already has, whether or not init has finished, and the listener brings the
    // later ones.
    m_bloc->listen(this, [this](const FileFolderState &state) { render(state); });
    render(m_bloc->state());
}

FileFolderDialog::~FileFolderDialog()
{
    // A save that was asked for runs to its end; the holder then deletes itself.
    if (m_bloc)
        m_bloc->dispose();
}

QList<QWidget *> FileFolderDialog::fileRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_fileLayout->count(); ++i) {
        // The stretch at the end has no widget and is left out: two attachments make three layout
        // items but two rows.
        if (QWidget *row = m_fileLayout->itemAt(i)->widget())
            rows.append(row);
    }
    return rows;
}

void FileFolderDialog::render(const FileFolderState &state)
{
    // The field is written only when its text differs and the focus is outside it and its
    // children; replacing the text during typing would reset the cursor.
    if (m_name->text() != state.title && !m_name->hasFocus() && !m_name->isAncestorOf(focusWidget()))
        m_name->field()->setPlainText(state.title);
    m_parentRow->setValue(state.parentFolder ? state.parentFolder->title
                                             : translate(QStringLiteral("file_folder.no_folder")));
    // Each typed letter emits a state with the same attachments, so rows are rebuilt only when the
    // uuids or their order change.
    if (state.fileUuids == m_shownUuids)
        return;
    m_shownUuids = state.fileUuids;
    // takeAt hands the item over to the caller, so both the row and its item are deleted here. For
    // the stretch widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_fileLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QPointer<FileFolderBloc> holder(m_bloc);
    for (int i = 0; i < state.files.size(); ++i) {
        // Files and uuids are built in the same order, so the index pairs them. The callback keeps
        // the uuid and not the index, which would point to another file after a removal.
        const QString uuid = state.fileUuids.value(i);
        m_fileLayout->addWidget(new FileEditListItem(state.files.at(i), [holder, uuid] {
            if (holder)
                holder->add(FileFolderFileDetachedEvent { uuid });
        }));
    }
    m_fileLayout->addStretch();
}

void FileFolderDialog::requestSave()
{
    // One save per dialog: for a new folder each save event creates a fresh uuid, so a second
    // press would make a second folder.
    if (!m_saveRequested)
        AppErrorZone::runDetached(saveOrComplain(this));
}

QCoro::Task<> FileFolderDialog::saveOrComplain(QPointer<FileFolderDialog> self)
{
    if (!self || self->m_saveRequested)
        co_return;
    // Trimmed only for this check: three spaces count as empty, while " Trip " passes and keeps
    // its spaces.
    if (self->m_bloc->state().title.trimmed().isEmpty()) {
        co_await showEmptyObjectTitleError(self);
        co_return;
    }
    // Set only after the name has passed, so that after the empty-title error the user can correct
    // it and save again.
    self->m_saveRequested = true;
    // Queued before closing, because closing leads to the destructor and its dispose call. The
    // dialog does not wait for the write.
    self->m_bloc->add(FileFolderSaveEvent {});
    self->m_page->hideKeyboardAndClose();
}

void FileFolderDialog::openParentPicker()
{
    m_page->releaseFieldFocus();
    AppErrorZone::runDetached(pickParent(this));
}

void FileFolderDialog::openFilePicker()
{
    AppErrorZone::runDetached(pickFiles(this));
}

QCoro::Task<> FileFolderDialog::pickParent(QPointer<FileFolderDialog> self)
{
    if (!self || !self->m_services.pickParentFolder)
        co_return;
    // A local copy, so the function object outlives the dialog if that closes while the picker is
    // open.
    const auto picker = self->m_services.pickParentFolder;
    // This reference is read only before the co_await; afterwards the dialog and its bloc may be
    // gone.
    const FileFolderState &state = self->m_bloc->state();
    const SelectionType type = selectionTypeOf(FileFolderBloc::folderTypeOf(self->m_bloc->listType()));
    const QString selected = state.parentFolder ? state.parentFolder->uuid : QString();
    std::optional<QString> filter;
    // Keeps the edited folder from being offered as its own parent. saveIn still checks the whole
    // parent chain, which also covers folders further down.
    if (self->m_bloc->editedFolder())
        filter = self->m_bloc->editedFolder()->uuid;
    const std::optional<SelectionListItem> answer =
        co_await picker(self->m_parentRow, type, selected, filter);
    // Both are tested again, because the dialog may have been closed while the picker was open.
    if (self && self->m_bloc)
        self->m_bloc->add(FileFolderParentChangedEvent { answer });
}

QCoro::Task<> FileFolderDialog::pickFiles(QPointer<FileFolderDialog> self)
{
    if (!self || !self->m_services.pickFiles)
        co_return;
    const auto picker = self->m_services.pickFiles;
    const ResourceListType kind = FileFolderBloc::pickerTypeOf(self->m_bloc->listType());
    const QList<ResourceFileContainer> chosen = co_await picker(self, kind);
    // An empty answer means the picker was closed without a choice, so no event is sent.
    if (self && self->m_bloc && !chosen.isEmpty())
        self->m_bloc->add(FileFolderFilesAddedEvent { chosen });
}

QCoro::Task<> showFileFolderPopup(QWidget *context, ResourceListType listType,
                                  FileFolderDialogDependencies services,
                                  std::optional<QString> editFolderUuid,
                                  std::optional<QString> parentFolderUuid)
{
    FileFolderBloc::folderTypeOf(listType); // the dashboard has no folder kind: fail before opening
    std::optional<QVFileFolder> edited;
    if (editFolderUuid)
        edited =
            co_await services.files.transactions->repositories().fileFolders().getFolder(*editFolderUuid);
    // Created without a parent, since the dialog built below takes it over.
    auto *bloc = new FileFolderBloc(services.files, edited, listType, parentFolderUuid);
    // Queued before the dialog exists, so the stored values are asked for ahead of anything the
    // user types or picks.
    bloc->add(FileFolderInitEvent {});
    ModalSheetOptions options;
    options.desktopDialogWidth = 640;
    options.desktopDialogHeight = 560;
    // The builder captures the bloc pointer and the services by value, so it does not refer to
    // this coroutine's locals.
    co_await showPlatformModalBottomSheet(
        context, [bloc, services](QWidget *) -> QWidget * { return new FileFolderDialog(bloc, services); },
        options);
}
