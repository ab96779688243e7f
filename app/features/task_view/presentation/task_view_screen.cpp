/*
 * Shows one task as a card that scrolls inside a modal dialog and sends what the user does to a
 * bloc as events. Each state the bloc publishes comes back through onState, which rebuilds the
 * whole body when the task info object is a new one and otherwise patches two action items in
 * place. The body is a header over two columns of sections and actions, which are also recorded by
 * key so that later code can find them. Cancelled or archived tasks get fewer actions and locked
 * sections. Handlers that navigate away collect what they need, close the card and only then open
 * the next screen.
 */
#include "features/task_view/presentation/task_view_screen.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/repetition/repetition_info.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/task_card/task_action_item.h"
#include "core/presentation/widgets/task_card/task_section_container.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/move_to_another_project.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/lists/common/wrap_layout.h"
#include "features/task_view/domain/task_dates_formatter.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/widgets/card_text_label.h"
#include "features/task_view/presentation/widgets/checklist_list_view.h"
#include "features/task_view/presentation/widgets/repetition_action_items_container.h"
#include "features/task_view/presentation/widgets/repetition_section.h"
#include "features/task_view/presentation/widgets/resource_helpers_mixin.h"
#include "features/task_view/presentation/widgets/task_checklists_section.h"
#include "features/task_view/presentation/widgets/task_header_section.h"
#include "features/task_view/presentation/widgets/task_media_section.h"
#include "features/task_view/presentation/widgets/task_memo_section.h"
#include "features/task_view/presentation/widgets/task_resources_section.h"
#include "features/task_view/presentation/widgets/transfer_badge.h"
#include "features/task_view/presentation/widgets/tvs_resource_button.h"
#include "features/task_view/presentation/widgets/tvs_resource_section.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

const QColor kDragBlue(0x66, 0xA1, 0xFF);

QChar completeGlyph(bool complete)
{
    return complete ? QChar(0xE84A) : QChar(0xE84B);
}

// Names the action on offer, not the current status: a favourite gives "remove_from_fav_title".
// The same string is the translation key and the key in m_actions, so onState must move the map
// entry when the flag flips.
QString favoriteKey(bool favorite)
{
    return favorite ? QStringLiteral("remove_from_fav_title") : QStringLiteral("add_to_fav_title");
}

QChar favoriteGlyph(bool favorite)
{
    return favorite ? QChar(0xE801) : QChar(0xE800);
}

// Made without a parent unless one is given; the layout or section that takes the label becomes
// its owner.
QLabel *wrappedLabel(const QString &text, QWidget *parent = nullptr)
{
    return new CardTextLabel(text, parent);
}

// Drops the keys meant for a locked section.
class KeyBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true eats the event before the widget sees it. For Escape the result is false, so
    // the key goes on to the widget and, if nobody there takes it, up the parents to the card's
    // keyPressEvent.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // Escape still closes the card.
            return static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// The drop target wants its answer as a task, so this wraps a plain true. Every drag that enters
// is accepted, whatever the task's status.
QCoro::Task<std::optional<bool>> acceptDrag()
{
    co_return true;
}

} // namespace

// The bloc is built from m_services, m_date and m_taskUuid, not from the parameters, which have
// been moved from by then. Members are initialised in the order of their declaration, so these
// three must stay declared ahead of m_bloc.
DContentView::DContentView(std::shared_ptr<const TaskViewScreenDependencies> services,
                           std::optional<QDateTime> date, QString taskUuid, QWidget *parent)
    : QFrame(parent)
    , m_services(std::move(services))
    , m_date(std::move(date))
    , m_taskUuid(std::move(taskUuid))
    , m_bloc(new TaskViewBloc(m_services->data, m_date, m_taskUuid))
    , m_scroll(new QScrollArea)
{
    // Lets the card itself hold the focus, so that Escape reaches keyPressEvent even when no child
    // has it.
    setFocusPolicy(Qt::StrongFocus);
    acceptFileDrops();
    // The card takes the dialog's full height and scrolls inside it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
    // The button is a direct child of the card and in no layout, so it floats over the scrolling
    // body. Nothing positions it but placeCloseButton, which finds it by this object name.
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("taskCardClose"));
    close->setText(QStringLiteral("\u2715"));
    close->setFixedSize(32, 32);
    close->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 16px; background: #9E9E9E; color: white; }"));
    connect(close, &QToolButton::clicked, this, [this] { closeCard(); });
    close->raise();
    // Listening starts before the first request is added, so no state that follows from the
    // request can be missed.
    m_bloc->listen(this, [this](const TaskViewState &) { onState(); });
    m_bloc->add(TaskViewRequestDataEvent {});
    // The callback goes to code outside the card and may be called when the bloc is gone, hence
    // the QPointer. Each call reads the task again, which ends in a new task info and a rebuilt
    // body.
    if (m_services->attachListeners) {
        QPointer<TaskViewBloc> bloc = m_bloc;
        m_services->attachListeners(this, [bloc] {
            if (bloc)
                bloc->add(TaskViewRequestDataEvent {});
        });
    }
    // Applies the state the bloc already holds instead of waiting for a first change, and puts the
    // close button in its place.
    onState();
}

// The bloc's life ends with the card. Handlers that can run later, from dialogs, pickers or
// listeners, therefore hold it through a QPointer and test that before adding an event.
DContentView::~DContentView()
{
    m_bloc->close();
    m_bloc->dispose();
}

// The signal goes out first, while the card is still open. Inside an overlay the route does the
// closing; a card placed anywhere else has no route and is just hidden. Callers should treat the
// card as gone afterwards and work with values they copied before.
void DContentView::closeCard()
{
    Q_EMIT closed();
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
    else
        hide();
}

// Gives the completion and skip handlers a delayed close. The timer is made on first use and kept
// as a child of the card, so it goes when the card goes.
void DContentView::closeLater()
{
    if (!m_closeTimer) {
        m_closeTimer = new QTimer(this);
        m_closeTimer->setObjectName(QStringLiteral("cardCloseTimer"));
        m_closeTimer->setSingleShot(true);
        m_closeTimer->setInterval(closeDelayMs);
        // The card may be closed meanwhile: then nothing runs.
        connect(m_closeTimer, &QTimer::timeout, this, [this] {
            if (isVisible())
                closeCard();
        });
    }
    // A second call while the timer runs does not push the close back: two quick taps still close
    // the card one closeDelayMs after the first.
    if (!m_closeTimer->isActive())
        m_closeTimer->start();
}

// Compares the new state with what is on screen (m_dragOver, m_shownInfo, m_shownComplete,
// m_shownFavorite) and does the least work that covers the difference. A new task info means a
// full rebuild. Flags that are read only while building, such as isOverdue, show up with the next
// new task info and not on their own.
void DContentView::onState()
{
    const TaskViewState &state = m_bloc->state();
    if (state.isFileDragOver != m_dragOver) {
        m_dragOver = state.isFileDragOver;
        update();
    }
    if (state.taskInfo.get() != m_shownInfo) {
        // The shown values are stored before the build, so the next state is compared with what
        // this body is made from.
        m_shownInfo = state.taskInfo.get();
        m_shownComplete = state.isComplete;
        m_shownFavorite = state.isFavorite;
        buildBody();
    } else if (m_body) {
        // The complete and favourite actions follow their own flags; the body stays.
        if (state.isComplete != m_shownComplete) {
            m_shownComplete = state.isComplete;
            // The action may be absent, as it is for a cancelled task; the cast then gives null
            // and only the remembered flag changes.
            if (auto *complete = qobject_cast<TaskActionItem *>(action(QStringLiteral("complete_task"))))
                complete->setIcon(completeGlyph(state.isComplete));
        }
        if (state.isFavorite != m_shownFavorite) {
            m_shownFavorite = state.isFavorite;
            // The item is filed under the key of the old flag. When the flag goes from false to
            // true, the entry "add_to_fav_title" is taken out, the item gets its new text and
            // icon, and it goes back in as "remove_from_fav_title". A completed or inactive task
            // has no such item, and nothing is inserted.
            QPointer<QWidget> favorite = m_actions.take(favoriteKey(!state.isFavorite));
            if (auto *item = qobject_cast<TaskActionItem *>(favorite.data())) {
                item->setText(translate(favoriteKey(state.isFavorite)));
                item->setIcon(favoriteGlyph(state.isFavorite));
                m_actions.insert(favoriteKey(state.isFavorite), item);
            }
        }
    }
    placeCloseButton();
}

void DContentView::placeCloseButton()
{
    if (QWidget *close = findChild<QWidget *>(QStringLiteral("taskCardClose"), Qt::FindDirectChildrenOnly)) {
        // Keeps a gap of 16 to the top and right edges: on a card 870 wide the 32 wide button
        // lands at x = 870 - 32 - 16 = 822. Raising it again keeps it above the scroll area.
        close->move(width() - close->width() - 16, 16);
        close->raise();
    }
}

void DContentView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeCloseButton();
}

// Draws the frame that marks a file drag over the card; onState asks for the repaint when the flag
// changes.
void DContentView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_dragOver)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kDragBlue, 4));
    // A pen 4 wide covers 2 on each side of its line, so the inset of 2 keeps the whole stroke
    // inside the card. Along the straight sides it fills just the margin of 4 that the layout
    // leaves around the scroll area, which would otherwise paint over it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 24, 24);
}

void DContentView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeCard();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Needs m_bloc to exist, since the three handlers capture it. They only add events: the highlight
// comes back through the state's isFileDragOver and is not set here.
void DContentView::acceptFileDrops()
{
    // Files dragged from the desktop reach the card through the window's drop dispatcher, which
    // finds this target under the pointer.
    const QPointer<TaskViewBloc> bloc = m_bloc;
    QVFileDropTarget::attach(this,
                             { .onDragEnter =
                                   [bloc](QVFileDropData) {
                                       if (bloc)
                                           bloc->add(TaskViewToggleFileDragOverEvent { true });
                                       return acceptDrag();
                                   },
                               .onDrop =
                                   [bloc](QVFileDropData data) {
                                       if (bloc)
                                           bloc->add(TaskViewHandleDroppedFilesEvent {
                                               // A drop that carries no file list still sends the
                                               // event, with an empty list.
                                               data.files.value_or(QList<PlatformFileData> {}) });
                                   },
                               .onDragLeave =
                                   [bloc] {
                                       if (bloc)
                                           bloc->add(TaskViewToggleFileDragOverEvent { false });
                                   } });
}

QWidget *DContentView::action(const QString &key) const
{
    return m_actions.value(key);
}

// Skips entries whose widget has been destroyed meanwhile. Sorting makes the result independent of
// the order in which the actions were added.
QStringList DContentView::actionKeys() const
{
    QStringList keys;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (it.value())
            keys.append(it.key());
    keys.sort();
    return keys;
}

// Wraps content in a titled container and notes its key. The locked argument only says that the
// section may be locked; it takes effect when the task is cancelled or archived too. The project
// and context sections leave it out, so their links still work on such a task.
QWidget *DContentView::section(const QString &key, QChar icon, QWidget *content, std::function<void()> onTap,
                               bool locked)
{
    if (locked && isLocked()) {
        onTap = {};
        lockInput(content);
    }
    m_sectionKeys.append(key);
    return new TaskSectionContainer(
        new TaskViewSection(icon, translate(key), std::move(onTap), content, 32, QMargins()));
}

bool DContentView::isLocked() const
{
    const std::shared_ptr<const TaskInfo> info = m_bloc->state().taskInfo;
    return info && (info->cancelled || info->archived);
}

// Reaches only the children that exist at the time of the call, so content must be fully built
// first. The filter object belongs to content and goes with it.
void DContentView::lockInput(QWidget *content)
{
    // No pointer input, no keyboard focus and no keys for the content and all it holds; keys are
    // dropped too, since a widget can still be handed the focus directly.
    auto *keys = new KeyBlocker(content);
    const auto lock = [keys](QWidget *widget) {
        // Mouse events pass through to whatever lies behind, which lets the tap area around the
        // time card receive them.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->installEventFilter(keys);
    };
    lock(content);
    for (QWidget *child : content->findChildren<QWidget *>())
        lock(child);
}

// An action without a handler is still shown, but disabled, so callers can pass an empty function
// when a service is not supplied. The new item is filed under its key, replacing an earlier entry
// with the same key.
TaskActionItem *DContentView::addAction(QVBoxLayout *box, const QString &key, QChar icon,
                                        std::function<void()> onTap, bool enabled)
{
    // Has to be read before onTap is moved into the item, as a moved-from function can no longer
    // tell whether it held a handler.
    const bool actionable = enabled && bool(onTap);
    auto *item = new TaskActionItem(translate(key), icon, std::move(onTap));
    item->setEnabled(actionable);
    box->addWidget(item);
    m_actions.insert(key, item);
    return item;
}

// Builds a complete new body beside the old one and then swaps them. The two registers are emptied
// first, because the column builders fill them again for the new widgets. Without a task info the
// body holds nothing but the stretch.
void DContentView::buildBody()
{
    ++m_bodyBuilds;
    m_actions.clear();
    m_sectionKeys.clear();
    // A long checklist keeps its place over the rebuild that follows each toggle.
    std::optional<ChecklistListView::Place> checklistPlace;
    if (m_body) {
        if (const ChecklistListView *list = m_body->findChild<ChecklistListView *>())
            checklistPlace = list->place();
    }
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    const std::shared_ptr<const TaskInfo> info = m_bloc->state().taskInfo;
    if (info) {
        auto *title = new TaskHeaderSection(info->title);
        title->setObjectName(QStringLiteral("taskTitle"));
        // The right margin keeps a long title clear of the floating close button, which takes up
        // 48 at the card's edge: 32 of width and 16 of gap.
        title->setContentsMargins(0, 0, 70, 0);
        layout->addWidget(title);
        if (info->timeRangeTitle) {
            auto *time = wrappedLabel(*info->timeRangeTitle);
            time->setObjectName(QStringLiteral("taskTimeLine"));
            // Bold, red while overdue, else in the accent colour.
            const bool overdue = m_bloc->state().isOverdue && !info->isCompleted;
            ThemeHolder::follow(time, [time, overdue] {
                time->setStyleSheet(
                    QStringLiteral("QLabel { color: %1; font-weight: bold; }")
                        .arg(overdue ? QStringLiteral("#FF2D55") : ui::appColors(time).accentColor.name()));
            });
            layout->addWidget(time);
        }
        if (info->memo && !info->memo->isEmpty()) {
            auto *memo = new TaskMemoSection(*info->memo);
            memo->text()->setObjectName(QStringLiteral("taskMemo"));
            layout->addWidget(memo);
        }
        auto *columns = new QHBoxLayout;
        columns->setSpacing(16);
        // The left column is built first, so its section keys come first in m_sectionKeys. Equal
        // stretch gives both columns the same share of the width.
        columns->addWidget(buildLeftColumn(), 1, Qt::AlignTop);
        columns->addWidget(buildRightColumn(), 1, Qt::AlignTop);
        layout->addLayout(columns);
    }
    layout->addStretch();
    // Looks in the new body only if the old one had a checklist. The result is null when the task
    // has lost its checklist since, and the saved place is then dropped.
    ChecklistListView *list = checklistPlace ? body->findChild<ChecklistListView *>() : nullptr;
    if (list)
        list->restorePlace(*checklistPlace);
    // QScrollArea deletes its present widget as soon as another is set. Taking the old body out
    // first hands it back to this method, which can then choose when it goes.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(body);
    m_body = body;
    // Focus is given only after the body sits in the scroll area; before that the list belongs to
    // a separate widget tree outside the card's window.
    if (list && checklistPlace->focused)
        list->setFocus(Qt::OtherFocusReason);
    // Deferred, because the rebuild may have been started by a handler of a widget inside the old
    // body, which must survive until that call returns.
    if (old)
        old->deleteLater();
}

// Needs a task info in the state; buildBody calls it only then. Sections with nothing to show are
// left out, and the ones that do appear are listed in m_sectionKeys in the same order.
QWidget *DContentView::buildLeftColumn()
{
    const std::shared_ptr<const TaskInfo> info = m_bloc->state().taskInfo;
    const QString uuid = m_taskUuid;
    QPointer<TaskViewBloc> bloc = m_bloc;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const bool inactive = info->cancelled || info->archived;

    if (!info->checklistInfoList.isEmpty()) {
        // The checklist page stacks over the card; the card reads the task again when it goes.
        std::function<void()> edit;
        // Without an openChecklist service edit stays empty. The closure shares ownership of the
        // task info, so the data it passes on stays valid even after a newer one has replaced it
        // in the state.
        if (m_services->openChecklist)
            edit = [this, bloc, info] {
                m_services->openChecklist(
                    this,
                    [bloc] {
                        if (bloc)
                            bloc->add(TaskViewRequestDataEvent {});
                    },
                    m_date, *info);
            };
        auto *checklist = new TaskChecklistsSection(
            info->checklistInfoList,
            [bloc](QString itemUuid) {
                if (bloc)
                    bloc->add(TaskViewToggleChecklistEvent { std::move(itemUuid) });
            },
            std::move(edit));
        // Done last, when the section has all its children. It covers the items as well as the
        // edit tap.
        if (isLocked())
            lockInput(checklist);
        m_sectionKeys.append(QStringLiteral("checklist_tab_title"));
        layout->addWidget(checklist);
    }
    // Two cases lead here: a task that does not repeat and has a start or end date, or any task
    // with neither date but a completion date. A repeating task with a start date gets no dates
    // section, as its schedule appears under repetition in the right column.
    const bool showDates = (!info->repetitionInfo && (info->startDate || info->endDate)) ||
        (!info->startDate && !info->endDate && info->completionDate);
    if (showDates) {
        const DeviceSettings &device = *m_services->data.deviceSettings;
        QString text = TaskDatesFormatter(device).formatDateTimeRange(info->startDate, info->endDate);
        // With no start or end the formatted range has nothing to tell, so the text becomes the
        // completion date and time instead.
        if (!info->startDate && !info->endDate && info->completionDate) {
            const DateTimeFormatter formatter(device);
            text = translate(QStringLiteral("completed_date_format"),
                             { { QStringLiteral("date"), formatter.formatDate(*info->completionDate) },
                               { QStringLiteral("time"), formatter.formatTime(*info->completionDate) } });
        }
        // The picker opens preset to the end, else the start; a pick changes the task's dates.
        std::function<void()> pickDates;
        // The pickers object itself must be set; only its dialog function is optional. The pick is
        // sent on as it comes, including an empty one. For a cancelled or archived task section()
        // discards this handler.
        if (m_services->pickers->showDateTimeDialog)
            pickDates = [this, bloc, uuid, preset = info->endDate ? info->endDate : info->startDate] {
                AppErrorZone::runDetached(m_services->pickers->showDateTimeDialog(
                    this, preset,
                    [bloc, uuid](std::optional<QDateTime> picked) {
                        if (bloc)
                            bloc->add(TaskViewDateTimeChangedEvent { uuid, picked });
                        return true;
                    },
                    DateTimeDialogOptions {}));
            };
        layout->addWidget(section(QStringLiteral("task_dates"), QChar(0xE83E), wrappedLabel(text),
                                  std::move(pickDates), true));
    }
    if (info->parentTitle) {
        // A task with a parent title but no parent uuid is taken to belong to the built-in
        // project, and the tap opens that one.
        const QString parent = info->parentUuid.value_or(QStringLiteral("1_step_actions"));
        // An untitled chain (synced data) shows as it is; only the built-in project has a name of its own.
        const bool builtIn = parent == QLatin1String("1_step_actions");
        auto *label = wrappedLabel(info->parentTitle->isEmpty() && builtIn
                                       ? translate(QStringLiteral("one_step_actions"))
                                       : *info->parentTitle);
        label->setObjectName(QStringLiteral("projectChain"));
        layout->addWidget(section(QStringLiteral("project_title"), QChar(0xE808), label,
                                  [this, parent] { openFromCard(QStringLiteral("project"), parent); }));
    }
    if (!info->contextInfoList.isEmpty()) {
        // One row per context; a tap opens that context's list, as the project section does.
        auto *rows = new QWidget;
        auto *list = new QVBoxLayout(rows);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(4);
        for (const LinkedObjectInfo &context : info->contextInfoList) {
            const QString contextUuid = context.uuid.value_or(QString());
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 2, 0, 2);
            line->setSpacing(8);
            // The glyph starts transparent when the context has no colour of its own; the theme
            // callback below then gives it the accent colour.
            const std::optional<QColor> color = IconHelper::contextColorBy(contextUuid);
            auto *glyph =
                new GlyphView(IconHelper::contextIconBy(contextUuid), 16, color.value_or(Qt::transparent));
            if (!color)
                ThemeHolder::follow(glyph, [glyph] { glyph->setColor(ui::appColors(glyph).accentColor); });
            line->addWidget(glyph, 0, Qt::AlignVCenter);
            line->addWidget(wrappedLabel(context.title), 1, Qt::AlignVCenter);
            // The tap area takes the finished row as its content, so a tap anywhere on the row
            // counts, also between glyph and text.
            auto *tap = new TapArea(row);
            tap->setObjectName(QStringLiteral("contextRow"));
            tap->setHitTestBehavior(HitTestBehavior::opaque);
            tap->setOnTap([self = QPointer(this), contextUuid] {
                if (self)
                    self->openFromCard(QStringLiteral("context"), contextUuid);
            });
            list->addWidget(tap);
        }
        layout->addWidget(section(QStringLiteral("contexts_title"), QChar(0xE803), rows));
    }
    if (!info->audioNotes.isEmpty()) {
        m_sectionKeys.append(QStringLiteral("audio_recordings"));
        layout->addWidget(new TvsResourceSection(translate(QStringLiteral("audio_recordings")), QChar(0xE870),
                                                 resourceButtons(info->audioNotes, true)));
    }
    if (!info->files.isEmpty()) {
        // Sorts a copy, as the task info is shared and const. The sorted list is also what the
        // viewer receives, so it steps through the files in the order shown.
        QList<ResourceFileContainer> files = info->files;
        // Longest shown name first; ties by name.
        const auto shownName = [](const ResourceFileContainer &file) {
            return file.fileData.displayFileName.value_or(file.fileData.fileName);
        };
        std::stable_sort(files.begin(), files.end(),
                         [&shownName](const ResourceFileContainer &a, const ResourceFileContainer &b) {
                             const QString left = shownName(a);
                             const QString right = shownName(b);
                             // For example "report.pdf" (10 characters) comes before "a.txt" (5),
                             // and "a.txt" before "b.txt", which has the same length.
                             if (left.size() != right.size())
                                 return left.size() > right.size();
                             return left < right;
                         });
        m_sectionKeys.append(QStringLiteral("files"));
        layout->addWidget(new TvsResourceSection(translate(QStringLiteral("files")), QChar(0xE86D),
                                                 resourceButtons(files, false)));
    }
    if (m_services->timeCard) {
        ObjectInfo object(info->uuid, info->title, info->memo, QVObjectType::task, info->completionDate,
                          info->parentUuid, info->isFavorite, info->isCompleted);
        QWidget *card = m_services->timeCard(object, nullptr);
        // Locks only the inner card. The holder made below is not part of it and still receives
        // taps: a cancelled task gets the explanation, while a task that is only archived has no
        // tap handler and stays silent.
        if (inactive)
            lockInput(card);
        // The card itself takes no input while the task is cancelled or archived; a tap on a
        // cancelled task's card explains why.
        auto *holder = new TapArea(card);
        holder->setObjectName(QStringLiteral("timeCardArea"));
        holder->setHitTestBehavior(HitTestBehavior::opaque);
        if (info->cancelled)
            holder->setOnTap([self = QPointer(this)] {
                if (self)
                    AppErrorZone::runDetached(showEditCancelledObjectError(self));
            });
        m_sectionKeys.append(QStringLiteral("time_card"));
        layout->addWidget(new TaskSectionContainer(holder));
    }
    // These actions change the task, so an inactive one gets no box at all rather than a row of
    // disabled items.
    if (!inactive) {
        auto *box = new QWidget;
        auto *actions = new QVBoxLayout(box);
        actions->setContentsMargins(8, 8, 8, 8);
        actions->setSpacing(16);
        std::function<void()> edit;
        // If no editor service is supplied, edit stays empty and addAction shows the item
        // disabled.
        if (m_services->editTask)
            edit = [this, uuid] {
                const std::shared_ptr<const TaskViewScreenDependencies> services = m_services;
                // The editor opens over the window: the card goes away with the close.
                QWidget *context = window();
                const std::optional<QDateTime> date = m_date;
                closeCard();
                services->editTask(context, uuid, date);
                AppErrorZone::runDetached(fastActionsHint(services->data.settings, context));
            };
        addAction(actions, QStringLiteral("edit_task_title"), QChar(0xE83A), edit);
        addAction(actions, QStringLiteral("delete_task_title"), QChar(0xE839), [this] { deleteTask(); });
        addAction(actions, QStringLiteral("cancel_task"), QChar(0xE866),
                  statusChange(OSCCancelEvent { QVObjectType::task, uuid }));
        addAction(actions, QStringLiteral("archive_task"), QChar(0xE837),
                  statusChange(OSCArchiveEvent { QVObjectType::task, uuid }));
        layout->addWidget(new TaskSectionContainer(box));
    }
    return column;
}

// Like the left column, this relies on a task info being present. The attachments section and the
// copy action are added whatever the task's status; the other parts depend on its data.
QWidget *DContentView::buildRightColumn()
{
    const TaskViewState &state = m_bloc->state();
    const std::shared_ptr<const TaskInfo> info = state.taskInfo;
    QPointer<TaskViewBloc> bloc = m_bloc;
    const QString uuid = m_taskUuid;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const bool inactive = info->cancelled || info->archived;
    // By day: a list row hands its occurrence with the task's time, the deadline is the last day at 00:00.
    const bool allowed =
        !(info->repetitionDeadlineDate && m_date && info->repetitionDeadlineDate->date() < m_date->date());

    if (info->repetitionInfo) {
        std::function<void()> skipThis;
        // Past the deadline skipThis stays empty, so the skip of this occurrence has no handler.
        if (allowed)
            skipThis = [this, bloc] {
                if (!bloc)
                    return;
                bloc->add(TaskViewSkipRepetitionEvent {});
                // Only a card opened for a particular day closes, since that occurrence has just
                // been skipped; a card without a date stays open.
                if (m_date)
                    closeLater();
            };
        std::function<void()> skipOverdue;
        if (state.hasOverdueRepetitions)
            skipOverdue = [this, bloc, info] {
                if (!bloc)
                    return;
                bloc->add(TaskViewSkipOverdueRepetitionsEvent {});
                bool close = info->isRepetitionFinished.value_or(false);
                if (m_date && info->endDate) {
                    // Combines the day of this occurrence with the end time of the task. For 5
                    // March and an end at 18:30, due is 5 March 18:30: at 19:00 the occurrence was
                    // among the overdue ones and the card closes, at 18:00 it stays open. A
                    // finished repetition closes the card in either case.
                    const QDateTime due(m_date->date(),
                                        QTime(info->endDate->time().hour(), info->endDate->time().minute()));
                    close = close || due < Clock::now();
                }
                if (close)
                    closeLater();
            };
        // The skip actions stay offered whatever the task's status.
        auto *skips = new RepetitionActionItemsContainer(std::move(skipThis), std::move(skipOverdue));
        // The container makes its own items, so they are entered in m_actions here instead of
        // through addAction.
        for (auto it = skips->items().cbegin(); it != skips->items().cend(); ++it)
            m_actions.insert(it.key(), it.value());
        m_sectionKeys.append(QStringLiteral("repetition"));
        layout->addWidget(new RepetitionSection(*info->repetitionInfo, skips->isEmpty() ? nullptr : skips));
        // The section was given null in place of an empty container, so no parent would ever
        // delete it.
        if (skips->isEmpty())
            delete skips;
    }
    if (info->remindersTitle) {
        auto *reminders = new CardTextLabel(*info->remindersTitle);
        reminders->setObjectName(QStringLiteral("remindersText"));
        reminders->setTextFormat(Qt::RichText);
        // Escaping must come before the line breaks are replaced, or the inserted tags would be
        // escaped as well. The text "a<b", a newline and "c" becomes "a&lt;b<br>c".
        reminders->setText(QStringLiteral("<div style=\"line-height: 140%;\">%1</div>")
                               .arg(info->remindersTitle->toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                                  QStringLiteral("<br>"))));
        m_sectionKeys.append(QStringLiteral("reminders_tab_title"));
        layout->addWidget(new TaskViewSection(QChar(0xE80D), translate(QStringLiteral("reminders_tab_title")),
                                              {}, reminders, 32));
    }
    if (!info->images.isEmpty()) {
        m_sectionKeys.append(QStringLiteral("images"));
        layout->addWidget(
            new TaskMediaSection(TaskMediaSection::Kind::images, m_bloc, m_services, info->images));
    }
    if (!info->videos.isEmpty()) {
        m_sectionKeys.append(QStringLiteral("videos"));
        layout->addWidget(
            new TaskMediaSection(TaskMediaSection::Kind::videos, m_bloc, m_services, info->videos));
    }
    // Turns what the resources section reports into bloc events. Picked files arrive as new
    // platform files, while the changed callbacks carry two lists: what was attached and what was
    // detached.
    TaskResourcesSection::Callbacks callbacks;
    callbacks.imagesPicked = [bloc](QList<PlatformFileData> files) {
        if (bloc)
            bloc->add(TaskViewAttachImagesEvent { files });
    };
    callbacks.videosPicked = [bloc](QList<PlatformFileData> files) {
        if (bloc)
            bloc->add(TaskViewAttachVideosEvent { files });
    };
    callbacks.audioNoteRecorded = [bloc](PlatformFileData file) {
        if (bloc)
            bloc->add(TaskViewAttachAudioNoteEvent { file });
    };
    callbacks.audioNotesChanged = [bloc](QList<ResourceFileContainer> attached,
                                         QList<ResourceFileContainer> detached) {
        if (bloc)
            bloc->add(TaskViewChangeAudioNotesEvent { { attached, detached } });
    };
    callbacks.imagesChanged = [bloc](QList<ResourceFileContainer> attached,
                                     QList<ResourceFileContainer> detached) {
        if (bloc)
            bloc->add(TaskViewChangeImagesEvent { { attached, detached } });
    };
    callbacks.videosChanged = [bloc](QList<ResourceFileContainer> attached,
                                     QList<ResourceFileContainer> detached) {
        if (bloc)
            bloc->add(TaskViewChangeVideosEvent { { attached, detached } });
    };
    m_sectionKeys.append(QStringLiteral("attachments"));
    layout->addWidget(new TaskResourcesSection(m_bloc, m_services, std::move(callbacks)));

    auto *box = new QWidget;
    auto *actions = new QVBoxLayout(box);
    actions->setContentsMargins(8, 8, 8, 8);
    actions->setSpacing(16);
    // An occurrence after the repetition deadline cannot be completed, so the action is missing
    // then, just as for an inactive task.
    if (!inactive && allowed)
        addAction(actions, QStringLiteral("complete_task"), completeGlyph(state.isComplete),
                  [this, bloc, uuid] {
                      if (!bloc)
                          return;
                      // The flag is read from the bloc at the time of the tap. onState changes the
                      // icon without a rebuild, so a value captured here while building could be
                      // out of date by then. The card closes after either direction of the toggle.
                      bloc->add(TaskViewToggleCompletionEvent { uuid, bloc->state().isComplete });
                      closeLater();
                  });
    std::function<void()> copy;
    // Captures the services and the uuid but not the card, so the handler does not depend on the
    // card being there.
    if (m_services->copyTask)
        copy = [services = m_services, uuid] { services->copyTask(uuid); };
    addAction(actions, QStringLiteral("action_copy_task"), QChar(0xE86D), copy);
    if (!inactive && !info->isCompleted)
        addAction(actions, favoriteKey(state.isFavorite), favoriteGlyph(state.isFavorite), [bloc, uuid] {
            if (bloc)
                bloc->add(TaskViewToggleFavoriteEvent { uuid, !bloc->state().isFavorite });
        });
    if (!inactive) {
        // The project picker opens under the action and moves the task itself; the card reads
        // the change like any other.
        auto anchor = std::make_shared<QPointer<QWidget>>();
        *anchor = addAction(actions, QStringLiteral("move_to_other_project"), QChar(0xE840),
                            [this, anchor, uuid, parent = info->parentUuid.value_or(QString())] {
                                moveToAnotherProject(*anchor ? anchor->data() : this, uuid, parent);
                            });
        // The handler is never empty, so whether the item is enabled rests on convertible alone.
        // That answer depends on the window, and refreshConversion asks again when the card is
        // moved into another one.
        addAction(actions, QStringLiteral("convert_to_project"), QChar(0xE808), conversion(*info),
                  convertible(*info));
    }
    // Tied to cancelled alone: a task that is only archived is not offered this action.
    if (info->cancelled)
        addAction(actions, QStringLiteral("activate_task"), QChar(0xE866),
                  statusChange(OSCActivateEvent { QVObjectType::task, uuid }));
    layout->addWidget(new TaskSectionContainer(box));
    return column;
}

// Returns an empty function when there is no changeStatus service, which makes addAction disable
// the item. The handler does not close the card.
std::function<void()> DContentView::statusChange(ObjectStatusChangeEvent event) const
{
    if (!m_services->changeStatus)
        return {};
    return [services = m_services, event] { services->changeStatus(event); };
}

std::function<void()> DContentView::conversion(const TaskInfo &info)
{
    // The card closes first; the editor opens over the window, which outlives it.
    return [this, info] {
        // The conversion is looked up while the card is still inside its window, as window() could
        // give another answer after the close. It may be unavailable by now even though the item
        // was enabled, and the card then stays open.
        const std::function<void()> convert = ListRowActions::taskCardConversion(window(), info);
        if (!convert)
            return;
        closeCard();
        convert();
    };
}

bool DContentView::convertible(const TaskInfo &info) const
{
    return bool(ListRowActions::taskCardConversion(window(), info));
}

// Does nothing when the item is absent, as for an inactive task, or before a task info has
// arrived.
void DContentView::refreshConversion()
{
    const std::shared_ptr<const TaskInfo> &info = m_bloc->state().taskInfo;
    if (QWidget *item = m_actions.value(QStringLiteral("convert_to_project")); item && info)
        item->setEnabled(convertible(*info));
}

// The body may be built before the card has a parent, when window() is the card itself and the
// conversion cannot be judged for the real window. These three event types are the moments at
// which the answer can change; the event then continues to QFrame as usual.
bool DContentView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::DynamicPropertyChange: // the window's row actions carried on the card itself
        refreshConversion();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

// Makes one button per container, used for both audio notes and files. The handlers keep copies of
// the container and the services, and hold the list widget through a QPointer, because a rebuild
// replaces the list while a dialog or a storage check may still be pending.
QWidget *DContentView::resourceButtons(const QList<ResourceFileContainer> &containers, bool audioNotes)
{
    auto *list = new QWidget;
    auto *rows = new WrapLayout(8, 8, list);
    rows->setContentsMargins(16, 0, 16, 0);
    const ResourceHelpersMixin helpers(m_bloc, m_services);
    const std::shared_ptr<const TaskViewScreenDependencies> services = m_services;
    for (const ResourceFileContainer &container : containers) {
        const QString shownName = container.fileData.displayFileName.value_or(container.fileData.fileName);
        // A file type without a glyph of its own falls back to the general file icon. The type is
        // judged by the shown name, not the stored one.
        const QChar icon =
            audioNotes ? QChar(0xE872) : IconHelper::fileTypeIconBy(shownName).glyph.value_or(QChar(0xE86D));
        QPointer<QWidget> context = list;
        std::function<void()> press;
        // Audio notes go straight to the viewer. Other files pass through pressFile, which first
        // finds out whether the content is in storage.
        if (audioNotes)
            press = [services, container, containers, context] {
                if (context && services->showResource)
                    services->showResource(context, container, containers, std::nullopt);
            };
        else
            press = [services, container, containers, context] {
                AppErrorZone::runDetached(pressFile(services, context, container, containers));
            };
        auto *button = new TVSResourceButton(
            shownName, icon, std::move(press),
            [helpers, container, context] {
                // Only a container that has a resource can be detached; for one without it the
                // request is ignored.
                if (context && container.resource)
                    helpers.detachResource(context, *container.resource);
            },
            !container.isLocal,
            [container, services](QWidget *) -> QWidget * {
                return TransferBadge::make(container, kButtonBadgeSize, services->transfers);
            },
            [helpers, container](QWidget *menuContext) {
                return helpers.contextMenu(menuContext, container);
            });
        rows->addWidget(button);
    }
    return list;
}

// The parameters are taken by value so that they live in the coroutine's own frame: the button and
// its handler may be destroyed while the storage check is awaited.
QCoro::Task<> DContentView::pressFile(std::shared_ptr<const TaskViewScreenDependencies> services,
                                      QPointer<QWidget> context, ResourceFileContainer container,
                                      QList<ResourceFileContainer> files)
{
    // A file on its way here takes no presses; a stored one opens in the viewer, another one is
    // fetched first.
    if (TransferBadge::isTransferring(container, services->transfers))
        co_return;
    const QString storedName = TransferBadge::storedNameOf(container);
    const bool stored = co_await services->data.storage->fileExists(storedName);
    // Tested again after the wait. If the body was rebuilt meanwhile, the list that was pressed no
    // longer exists and the press is dropped, the download included.
    if (!context)
        co_return;
    if (stored) {
        if (services->showResource)
            services->showResource(context, container, files, std::nullopt);
    } else if (services->downloadFile) {
        services->downloadFile(storedName, {});
    }
}

void DContentView::openFromCard(const QString &route, const QString &uuid)
{
    // The card goes away with the close: keep what the navigation needs first.
    const std::shared_ptr<const TaskViewScreenDependencies> services = m_services;
    const QString taskUuid = m_taskUuid;
    const std::optional<QDateTime> date = m_date;
    closeCard();
    if (services->openLocation)
        services->openLocation(route, uuid, taskUuid, date);
}

// The confirmation is answered later, when the card may have closed for another reason, so bloc
// and card are checked separately. The delete event is added before the close, because the bloc
// ends with the card.
void DContentView::deleteTask()
{
    QPointer<DContentView> self(this);
    QPointer<TaskViewBloc> bloc = m_bloc;
    const QString uuid = m_taskUuid;
    const std::shared_ptr<AppSettings> settings = m_services->data.settings;
    AppErrorZone::runDetached(showConfirmationDialog(
        this, translate(QStringLiteral("delete_task_dialog_msg")),
        [self, bloc, uuid, settings] {
            if (bloc)
                bloc->add(TaskViewDeleteEvent { uuid });
            if (!self)
                return;
            // The window is fetched while the card still belongs to it; after the close it serves
            // as the place for the hint.
            QPointer<QWidget> context = self->window();
            self->closeCard();
            AppErrorZone::runDetached(fastActionsHint(settings, context));
        },
        translate(QStringLiteral("delete_task_title"))));
}

// Shows the hint only if the setting asks for it, and without settings it does nothing. The window
// is tested after the setting has been read, as it may close during the wait. The setting is only
// read here, not changed.
QCoro::Task<> DContentView::fastActionsHint(std::shared_ptr<AppSettings> settings, QPointer<QWidget> context)
{
    if (!settings)
        co_return;
    const bool needed = co_await settings->value(AppSettingKeys::needsShowFastActions);
    if (needed && context)
        co_await showFastActionsDialog(context);
}

void showTaskViewDialog(QWidget *context, std::shared_ptr<const TaskViewScreenDependencies> services,
                        std::optional<QDateTime> date, QString taskUuid)
{
    ModalSheetOptions options;
    options.desktopDialogWidth = 870;
    options.dismissByClickOutside = true;
    // The lambda captures nothing and takes its values as parameters on purpose. A coroutine
    // copies its parameters into its frame, whereas captures stay in the closure, a temporary that
    // is gone once this statement ends, while the sheet is still open.
    AppErrorZone::runDetached(
        [](QPointer<QWidget> where, std::shared_ptr<const TaskViewScreenDependencies> with,
           std::optional<QDateTime> day, QString uuid, ModalSheetOptions sheet) -> QCoro::Task<> {
            // The caller's widget is held weakly; if it is already gone, no card is created.
            if (!where)
                co_return;
            co_await showPlatformModalBottomSheet(
                where,
                [with, day, uuid](QWidget *) -> QWidget * { return new DContentView(with, day, uuid); },
                sheet);
        }(context, std::move(services), std::move(date), std::move(taskUuid), options));
}
