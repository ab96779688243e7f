/*
 * Builds the task editor's dialog with its four tabs and ties it to an EditTaskBloc. Control runs
 * in a circle: the tabs' signals become events for the bloc, and each state the bloc emits is
 * passed back to all four tabs by render. Saving by the dialog, the shortcut or a back request
 * ends in saveOnce, where a flag prevents a second request until the bloc reports that editing
 * goes on. Files dropped on the dialog are sent to the bloc as one event, and a border is painted
 * while they hover over it.
 */
#include "features/edit/task/edit_task_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/md_button_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/edit/task/edit_task_bloc.h"
#include "features/edit/task/task_checklists_tab_view.h"
#include "features/edit/task/task_main_tab_view.h"
#include "features/edit/task/task_meta_tab_view.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/empty_object_title_error.h"
#include "features/shared/edit/rounded_text_field.h"

#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>

namespace {

// The glyphs lie in Unicode's private use area, so they show as icons only in a font that defines
// them.
constexpr QChar taskGeneralGlyph(0xE80A);
constexpr QChar taskMetadataGlyph(0xE80C);
constexpr QChar checklistTabGlyph(0xE859);
constexpr QChar filesGlyph(0xE86D);

// The type of the rule is read from the bloc's working rule and everything else from the state.
// That is why the bloc is needed here as well, and it must not be null.
TaskMainTabModel mainModelOf(const EditTaskState &state, const EditTaskBloc *bloc)
{
    const std::optional<Repetition> &rule = bloc->workingRepetition();
    return { .parentProject = state.parentProject,
             .startDate = state.startDate,
             .endDate = state.endDate,
             .repetition = { state.repetitionSettings, rule ? std::optional(rule->type()) : std::nullopt },
             .isActive = state.isActive };
}

TaskMetaTabModel metaModelOf(const EditTaskState &state)
{
    return { .contextDataList = state.contextDataList,
             .colorContextsList = state.colorContextsList,
             .isFavorite = state.isFavorite };
}

TaskResourcesModel resourcesModelOf(const EditTaskState &state)
{
    return { .audioNotes = state.attachedAudioNotes,
             .images = state.attachedImageFiles,
             .videos = state.attachedVideoFiles,
             .files = state.attachedFiles };
}

// Keeps only the rows that stand for a stored resource. Files added in this session have none yet
// and are left out, so the picker is never told about something it cannot list. The toFile
// callback turns each book's own display type into file data.
template<typename Display, typename ToFile>
QList<ResourceFileContainer> storedRowsOf(const TaskAttachmentBook<Display> &book, ToFile toFile)
{
    QList<ResourceFileContainer> rows;
    for (const auto &row : book.rows()) {
        if (row.resource)
            rows.append({ row.resource, toFile(row.display), true });
    }
    return rows;
}

} // namespace

// The order matters: the tabs are created and filled from the current state first, and connected
// to the bloc only at the end, so filling them sends no events.
EditTaskBody::EditTaskBody(EditTaskBloc *bloc, TaskDialogDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    const EditTaskState &state = bloc->state();
    // The callbacks below can be called after the bloc or this widget is gone. They hold guarded
    // pointers and check them on each call, where a plain pointer would dangle.
    QPointer<EditTaskBloc> holder(bloc);
    QPointer<EditTaskBody> self(this);

    TaskMainTabDependencies mainServices = m_services.mainTab;
    mainServices.pickObject = m_services.pickObject;
    // The deadline is asked from the bloc at the moment it is needed, so the answer follows the
    // current rule and dates and not those at construction.
    mainServices.repetitionQueries.deadlineDate = [holder]() -> std::optional<QDateTime> {
        return holder ? holder->repetitionDeadlineDate() : std::nullopt;
    };
    mainServices.repetitionQueries.isValidForRepetition = [holder](const QDateTime &date) {
        return holder && holder->isValidForRepetition(date);
    };
    m_main = new TaskMainTabView(state.title, state.memo, mainModelOf(state, bloc), mainServices);
    m_meta = new TaskMetaTabView(metaModelOf(state), m_services.pickObject);
    m_checklists = new TaskChecklistsTabView;
    m_checklists->setState(state);
    TaskResourcesDependencies resourceServices = m_services.resources;
    // The picker is wrapped only when one was supplied. The wrapper adds what the resources tab
    // does not know: the task's id and the rows now attached.
    if (m_services.pickStored) {
        resourceServices.pickStored =
            [self](QWidget *context,
                   ResourceListType type) -> QCoro::Task<std::optional<StoredAttachmentsChange>> {
            if (!self || !self->m_bloc)
                co_return std::nullopt;
            const std::optional<QVTask> &task = self->m_bloc->editedTask();
            // A new task has no id, so the picker then gets an empty one.
            const std::optional<qint64> taskId = task ? task->internalId : std::nullopt;
            // The callback is copied into the coroutine before the wait, so it stays alive if this
            // widget is destroyed while the picker is open. After the wait self is not used again.
            const auto pick = self->m_services.pickStored;
            co_return co_await pick(context, type, taskId, self->currentRows(type));
        };
    }
    m_resources = new TaskResourcesTabView(resourcesModelOf(state), resourceServices);

    // The position in this list is the tab index that the focus nodes below refer to, so moving a
    // tab means changing those numbers too.
    const QList<EditTab> tabs {
        { .title = translate(QStringLiteral("general_tab_title")),
          .glyph = taskGeneralGlyph,
          .content = m_main,
          .openAtStart = state.showMemo },
        { .title = translate(QStringLiteral("metadata_tab_title")),
          .glyph = taskMetadataGlyph,
          .content = m_meta },
        { .title = translate(QStringLiteral("checklist_tab_title")),
          .glyph = checklistTabGlyph,
          .content = m_checklists },
        { .title = translate(QStringLiteral("files")),
          .glyph = filesGlyph,
          .content = m_resources,
          .openAtStart = state.showResources },
    };
    // The title takes the focus only while it is empty, so opening a task that already has a title
    // does not put the cursor there. The files tab has no entry because it names no field to
    // focus.
    const QList<EditorFocusNode> focus {
        { .tabIndex = 0,
          .focusNode = m_main->titleField(),
          .predicate = [holder] { return holder && holder->state().title.isEmpty(); } },
        { .tabIndex = 1, .focusNode = m_meta->focusNode() },
        { .tabIndex = 2,
          .focusNode = m_checklists->field(),
          .predicate =
              [holder] {
                  if (!holder)
                      return false;
                  // The field is focused when no item is being edited or the edited one has no
                  // text yet.
                  const std::optional<ChecklistItemData> &edited = holder->state().editChecklist();
                  return !edited || edited->title.isEmpty();
              } },
    };
    // The heading depends on whether the bloc has a task to edit. The save action passes true, so
    // a missing title is reported to the user here, whereas a back request stays silent.
    m_frame = new EditDialogScaffold(
        translate(bloc->editedTask() ? QStringLiteral("edit_task_title") : QStringLiteral("new_task_title")),
        tabs, focus, [self]() -> QCoro::Task<> { co_await saveTask(self, true); });
    // A back request saves a titled task silently (once; the close after a save is none).
    m_frame->setBackCloseAction([this] { saveOnce(); });
    auto *layout = new QVBoxLayout(this);
    // The margin is as wide as the drag border, which leaves the strip that paintEvent draws in
    // uncovered by the frame.
    layout->setContentsMargins(dropBorderWidth, dropBorderWidth, dropBorderWidth, dropBorderWidth);
    layout->addWidget(m_frame);

    // Lets the body itself hold the keyboard focus, which showEvent gives it. The shortcut below
    // works only while the focus is on this widget or one of its children.
    setFocusPolicy(Qt::StrongFocus);
    auto *saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut asks the scaffold to save and does not call saveOnce itself, so a missing title
    // can be reported in the same way as for the dialog's own save.
    connect(saveKey, &QShortcut::activated, m_frame, &EditDialogScaffold::requestSave);

    QVFileDropTarget::attach(m_frame,
                             { .onDragEnter = [self](QVFileDropData) -> QCoro::Task<std::optional<bool>> {
                                  if (self)
                                      self->setDragOver(true);
                                  co_return true;
                              },
                               .onDrop =
                                   [self](QVFileDropData data) {
                                       if (!self)
                                           return;
                                       // The border is cleared on a drop as well as on leaving, so
                                       // it does not remain after the files are taken.
                                       self->setDragOver(false);
                                       if (self->m_bloc)
                                           self->m_bloc->add(ETHandleDroppedFilesEvent {
                                               // A drop without a file list is sent as an empty
                                               // list.
                                               data.files.value_or(QList<PlatformFileData> {}) });
                                   },
                               .onDragLeave =
                                   [self] {
                                       if (self)
                                           self->setDragOver(false);
                                   } });

    connectTabs();
    // Listening starts only now because render writes to all four tabs and needs them to exist.
    bloc->listen(this, [this](const EditTaskState &next) { render(next); });
    // The dialog is closed by the bloc's answer, not by the save request, so it stays open while
    // the save is running. If editing goes on, clearing m_saved is what allows another attempt;
    // without it saveOnce would return early for good.
    connect(bloc, &EditTaskBloc::saveEnded, this, [this](bool keepEditing) {
        if (keepEditing) {
            m_saved = false; // the holder takes the next save
            return;
        }
        // The body may be shown outside an overlay route, and then there is nothing to close.
        if (OverlayRoute *route = OverlayRoute::of(this))
            route->close();
    });
}

EditTaskBody::~EditTaskBody() = default;

// Turns each signal of the tabs into one bloc event. No handler here changes a widget; what the
// user sees afterwards comes back through render.
void EditTaskBody::connectTabs()
{
    // The single way to the bloc. It checks m_bloc on every signal, so a tab that still emits
    // after the bloc is gone has no effect. The lambdas copy send, since this local ends with the
    // method.
    const auto send = [this](EditTaskEvent event) {
        if (m_bloc)
            m_bloc->add(std::move(event));
    };
    connect(m_main, &TaskMainTabView::titleChanged, this,
            [send](const QString &title) { send(ETTitleChangedEvent { title }); });
    connect(m_main, &TaskMainTabView::memoChanged, this,
            [send](const QString &memo) { send(ETMemoChangedEvent { memo }); });
    connect(m_main, &TaskMainTabView::parentChanged, this,
            [send](const std::optional<SelectionListItem> &item) { send(ETParentChangedEvent { item }); });
    connect(m_main, &TaskMainTabView::startDateChanged, this,
            [send](const std::optional<QDateTime> &date) { send(ETStartDateChangedEvent { date }); });
    connect(m_main, &TaskMainTabView::endDateChanged, this,
            [send](const std::optional<QDateTime> &date) { send(ETEndDateChangedEvent { date }); });
    connect(m_main, &TaskMainTabView::statusChanged, this,
            [send](bool isActive) { send(ETStatusChangedEvent { isActive }); });
    // An empty type is passed on unchanged; the bloc takes it as the request to remove the rule.
    connect(m_main, &TaskMainTabView::repetitionTypeChanged, this,
            [send](std::optional<RepetitionType> type) { send(ETRepetitionTypeChangedEvent { type }); });
    connect(m_main, &TaskMainTabView::repetitionWeekdayAdded, this,
            [send](int weekday) { send(ETRepetitionWeekdayAddedEvent { weekday }); });
    connect(m_main, &TaskMainTabView::repetitionWeekdayRemoved, this,
            [send](int weekday) { send(ETRepetitionWeekdayRemovedEvent { weekday }); });
    // The steps carry no number. The bloc works out the new period or count from its own rule, so
    // quick clicks add up even if the tab has not been redrawn between them.
    connect(m_main, &TaskMainTabView::repetitionPeriodIncremented, this,
            [send] { send(ETRepetitionPeriodIncrementedEvent {}); });
    connect(m_main, &TaskMainTabView::repetitionPeriodDecremented, this,
            [send] { send(ETRepetitionPeriodDecrementedEvent {}); });
    connect(m_main, &TaskMainTabView::repetitionCountIncremented, this,
            [send] { send(ETRepetitionCountIncrementedEvent {}); });
    connect(m_main, &TaskMainTabView::repetitionCountDecremented, this,
            [send] { send(ETRepetitionCountDecrementedEvent {}); });
    connect(m_main, &TaskMainTabView::repetitionDeadlineDateChanged, this,
            [send](const QDateTime &date) { send(ETRepetitionDeadlineDateChangedEvent { date }); });

    connect(m_meta, &TaskMetaTabView::contextsChanged, this,
            [send](const QList<SelectionListItem> &items) { send(ETContextsChangedEvent { items }); });
    connect(m_meta, &TaskMetaTabView::contextRemoved, this,
            [send](const SelectionListItem &item) { send(ETContextRemovedEvent { item }); });
    connect(m_meta, &TaskMetaTabView::priorityContextAdded, this,
            [send](const SelectionListItem &item) { send(ETPriorityContextAddedEvent { item }); });
    connect(m_meta, &TaskMetaTabView::priorityContextRemoved, this,
            [send] { send(ETPriorityContextRemovedEvent {}); });
    connect(m_meta, &TaskMetaTabView::colorContextAdded, this,
            [send](const SelectionListItem &item) { send(ETColorContextAddedEvent { item }); });
    connect(m_meta, &TaskMetaTabView::colorContextRemoved, this,
            [send] { send(ETColorContextRemovedEvent {}); });
    connect(m_meta, &TaskMetaTabView::favoriteChanged, this,
            [send](bool isFavorite) { send(ETFavoriteChangedEvent { isFavorite }); });

    connect(m_checklists, &TaskChecklistsTabView::editChecklist, this,
            [send](const ChecklistItemData &item) { send(ETEditChecklistEvent { item }); });
    connect(m_checklists, &TaskChecklistsTabView::addChecklist, this,
            [send] { send(ETAddChecklistEvent {}); });
    connect(m_checklists, &TaskChecklistsTabView::deleteChecklist, this,
            [send](const ChecklistItemData &item) { send(ETDeleteChecklistEvent { item }); });
    // The wanted value is sent along and the bloc sets it, so a repeated signal does not flip the
    // item back.
    connect(m_checklists, &TaskChecklistsTabView::toggleChecklist, this,
            [send](const ChecklistItemData &item, bool selected) {
                send(ETToggleChecklistEvent { item, selected });
            });
    connect(m_checklists, &TaskChecklistsTabView::checklistTitleChanged, this,
            [send](const QString &title) { send(ETChecklistTitleChangedEvent { title }); });
    // The whole order is sent as a list of ids, and the bloc sorts its items by it and keeps it
    // for later toggles.
    connect(m_checklists, &TaskChecklistsTabView::sortOrderChanged, this,
            [send](const QStringList &uuids) { send(ETChecklistSortOrderChangedEvent { uuids }); });

    connect(m_resources, &TaskResourcesTabView::attachFiles, this,
            [send](const QList<PlatformFileData> &files) { send(ETAttachFilesEvent { files }); });
    // The recorder hands over a temporary file: the holder deletes it when it is not saved.
    connect(m_resources, &TaskResourcesTabView::attachAudioNote, this, [send](const PlatformFileData &file) {
        send(ETAttachAudioNoteEvent { file, true });
    });
    connect(m_resources, &TaskResourcesTabView::attachImages, this,
            [send](const QList<PlatformFileData> &files) { send(ETAttachImagesEvent { files }); });
    connect(m_resources, &TaskResourcesTabView::attachVideos, this,
            [send](const QList<PlatformFileData> &files) { send(ETAttachVideosEvent { files }); });
    // Attached comes first and detached second, here and in the three connections below. Both
    // lists have the same type, so swapping them would still compile.
    connect(
        m_resources, &TaskResourcesTabView::changeAttachedFiles, this,
        [send](const QList<ResourceFileContainer> &attached, const QList<ResourceFileContainer> &detached) {
            send(ETChangeAttachedFilesEvent { attached, detached });
        });
    connect(
        m_resources, &TaskResourcesTabView::changeAttachedAudioNotes, this,
        [send](const QList<ResourceFileContainer> &attached, const QList<ResourceFileContainer> &detached) {
            send(ETChangeAttachedAudioNotesEvent { attached, detached });
        });
    connect(
        m_resources, &TaskResourcesTabView::changeAttachedImages, this,
        [send](const QList<ResourceFileContainer> &attached, const QList<ResourceFileContainer> &detached) {
            send(ETChangeAttachedImagesEvent { attached, detached });
        });
    connect(
        m_resources, &TaskResourcesTabView::changeAttachedVideos, this,
        [send](const QList<ResourceFileContainer> &attached, const QList<ResourceFileContainer> &detached) {
            send(ETChangeAttachedVideosEvent { attached, detached });
        });
    // The index counts the rows of the tab's own list for that kind. The bloc uses it directly on
    // the matching book, so the tab must not sort or filter what the model gives it.
    connect(m_resources, &TaskResourcesTabView::detachFile, this,
            [send](int index) { send(ETDetachFileEvent { index }); });
    connect(m_resources, &TaskResourcesTabView::detachAudioNote, this,
            [send](int index) { send(ETDetachAudioNoteEvent { index }); });
    connect(m_resources, &TaskResourcesTabView::detachImage, this,
            [send](int index) { send(ETDetachImageEvent { index }); });
    connect(m_resources, &TaskResourcesTabView::detachVideo, this,
            [send](int index) { send(ETDetachVideoEvent { index }); });
}

// Passes the whole state to every tab on each change, whichever part of it changed.
void EditTaskBody::render(const EditTaskState &state)
{
    if (!m_bloc)
        return;
    m_main->setModel(mainModelOf(state, m_bloc));
    m_meta->setModel(metaModelOf(state));
    m_checklists->setState(state);
    m_resources->setModel(resourcesModelOf(state));
    // The same names can come with many states, for example when the title changes after a failed
    // attach. Comparing them with the last reported list shows the dialog once; a state without
    // names clears that memory, so the same file can be reported again later.
    if (!state.unreadableFiles.isEmpty() && state.unreadableFiles != m_toldUnreadable) {
        // Remembered before the dialog starts, so a state that arrives while it is open does not
        // bring up a second one.
        m_toldUnreadable = state.unreadableFiles;
        // The dialog runs detached because render cannot wait: the tabs have to keep following the
        // bloc while the message is open.
        AppErrorZone::runDetached(showErrorDialog(
            this, state.unreadableFiles.join(QStringLiteral("\n")), translate(QStringLiteral("error_title")),
            { MDButtonInfo { translate(QStringLiteral("ok_thanks")), true, [] {} } }));
    } else if (state.unreadableFiles.isEmpty()) {
        m_toldUnreadable.clear();
    }
}

// The stored attachments of one kind as the picker expects them, read from the bloc's books and
// not from the state, because the books hold the resources needed to tell stored rows from new
// ones.
QList<ResourceFileContainer> EditTaskBody::currentRows(ResourceListType type) const
{
    if (!m_bloc)
        return {};
    const auto media = [](const PlatformFileData &file) { return file; };
    switch (type) {
    case ResourceListType::file:
        return storedRowsOf(m_bloc->files(), [](const FileDisplayData &row) {
            return PlatformFileData { .fileName = row.fileName, .fileSize = row.fileSize };
        });
    case ResourceListType::audio:
        // Only the name is filled in: an audio row shows a duration, not a file size.
        return storedRowsOf(m_bloc->audioNotes(), [](const AudioNoteDisplayData &row) {
            return PlatformFileData { .fileName = row.title };
        });
    case ResourceListType::image:
        return storedRowsOf(m_bloc->images(), media);
    case ResourceListType::video:
        return storedRowsOf(m_bloc->videos(), media);
    case ResourceListType::media:
        // Both books in one list, the images before the videos.
        return storedRowsOf(m_bloc->images(), media) + storedRowsOf(m_bloc->videos(), media);
    // No combined list is built for this type; the result is empty, as it is without a bloc.
    case ResourceListType::all:
        break;
    }
    return {};
}

// A title of spaces alone counts as missing. Without a bloc the answer is also no, which lets
// saveOnce use m_bloc unchecked after this test.
bool EditTaskBody::titled() const
{
    return m_bloc && !m_bloc->state().title.trimmed().isEmpty();
}

// Returns true when a save has been requested, now or by an earlier call, and false when there is
// no title. The flag is tested first, so the back request that follows a save neither saves again
// nor looks at the title.
bool EditTaskBody::saveOnce()
{
    if (m_saved)
        return true;
    if (!titled())
        return false;
    // Set before the calls below. If the bloc reports the end of the save while requestSave is
    // still running, its reset of the flag is not overwritten afterwards.
    m_saved = true;
    // A time still being typed goes to the holder before the save.
    m_main->finishTyping();
    m_bloc->requestSave();
    return true;
}

// Takes a guarded pointer as a parameter because the coroutine can outlive the widget: the body
// may be closed while the error is shown. After that wait self is not used.
QCoro::Task<bool> EditTaskBody::saveTask(QPointer<EditTaskBody> self, bool showError)
{
    if (!self)
        co_return false;
    if (self->saveOnce())
        co_return true;
    // Reached only when saveOnce refused. Without showError the caller learns it from the result
    // alone.
    if (showError)
        co_await showEmptyObjectTitleError(self);
    co_return false;
}

// The focus is taken on the first show only. A later one, after the dialog was hidden, leaves it
// in the field where the user was typing.
void EditTaskBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    setFocus();
}

// Repaints only when the value changes, so repeated drag notifications cost nothing.
void EditTaskBody::setDragOver(bool dragOver)
{
    if (m_dragOver == dragOver)
        return;
    m_dragOver = dragOver;
    update();
}

// Draws the border that marks the dialog as a drop target, in the margin the layout keeps free.
// When nothing is dragged over it, only the base painting runs.
void EditTaskBody::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_dragOver)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ui::appColors(this).accentColor, dropBorderWidth);
    painter.setPen(pen);
    // Without a brush only the outline is drawn and the inside stays unfilled.
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle is moved inwards by half the width. With a
    // width of 4 the path lies 2 pixels inside and the stroke covers pixels 0 to 4; without this
    // the outer half would be cut off at the widget's edge.
    const qreal half = dropBorderWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), cornerRadius, cornerRadius);
}
