/*
 * Builds the inspector pane and keeps it in step with two sources: the navigation location, which
 * becomes selection events for the bloc, and the bloc's state, which comes back through render().
 * For each state, render() either clears the pane or rebuilds the sections and buttons if the item
 * changed, then updates the time cards and last reports a new refusal. rebuildSections() has to
 * run before syncTimerSections(), because the cards are placed relative to m_sections. The column
 * order is sections, own card, running card, buttons, stretch.
 */
#include "features/inspector_view/presentation/inspector_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/cancelled_parent_info.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/usecases/objects/toggle_favorite_usecase.h"
#include "core/domain/util/object_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/listeners/object_status_error_listener.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/task_card/d_text_action_button.h"
#include "features/inspector_view/presentation/bloc/inspector_view_bloc.h"
#include "features/inspector_view/presentation/inspector_view_helper.h"
#include "features/inspector_view/presentation/widgets/inspector_sections.h"
#include "features/inspector_view/presentation/widgets/iv_timer_localization_helper.h"
#include "features/inspector_view/presentation/widgets/iv_timer_section.h"
#include "features/shared/timer/timer_page_stack.h"

#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int paneMinimumWidth = 300;
constexpr int cornerRadius = 24;
constexpr int sectionSpacing = 20;

constexpr char16_t checkedGlyph = 0xE84A;
constexpr char16_t uncheckedGlyph = 0xE84B;
constexpr char16_t statusGlyph = 0xE866; // block-helper
constexpr char16_t archiveGlyph = 0xE837; // inbox
constexpr char16_t copyGlyph = 0xE86D; // file-multiple
constexpr char16_t deleteGlyph = 0xE839;

// The focused widget's name when the focus lies inside `area`, so that a rebuilt area can give the
// focus back to its counterpart.
QString focusedNameIn(const QWidget *area)
{
    // The area itself does not count as inside, and a null area, as on the first build, gives an
    // empty name. A focused widget without an object name also gives an empty one, and the caller
    // then falls back to focusing the pane.
    QWidget *focused = QApplication::focusWidget();
    if (!area || !focused || !area->isAncestorOf(focused))
        return {};
    return focused->objectName();
}

QString keyByKind(QVObjectType type, const char *folder, const char *context, const char *project)
{
    // Any kind other than folder and context takes the project key.
    const char *key = type == QVObjectType::folder ? folder
        : type == QVObjectType::context            ? context
                                                   : project;
    return translate(QString::fromLatin1(key));
}

} // namespace

InspectorView::InspectorView(InspectorViewBloc *bloc, InspectorViewDependencies services, QWidget *parent)
    : QFrame(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
    , m_scroll(new QScrollArea)
    , m_body(new QWidget)
{
    setObjectName(QStringLiteral("InspectorView"));
    setMinimumWidth(paneMinimumWidth);
    // The pane has to accept focus itself, because clear() and rebuildSections() hand the focus to
    // it when the focused child is gone.
    setFocusPolicy(Qt::StrongFocus);
    m_scroll->setObjectName(QStringLiteral("inspectorScaffold"));
    // The body is resized to the viewport, so long texts wrap to the pane's width. With the
    // horizontal bar switched off, nothing wider could be scrolled into view.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setObjectName(QStringLiteral("inspectorContent"));
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(16, 20, 16, 24);
    m_column->setSpacing(sectionSpacing);
    // This stretch stays the last item and pushes the content to the top. rebuildSections() relies
    // on it when it inserts the buttons at count() - 1.
    m_column->addStretch(1);
    m_scroll->setWidget(m_body);
    m_pages = new TimerPageStack(m_scroll, this);
    m_pages->setObjectName(QStringLiteral("inspectorPages"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // A refusal reported before this pane existed is not shown again.
    if (const auto &refusal = m_bloc->state().cancelledObjectInfo)
        m_lastRefusalId = refusal->id;
    // The refusal id above has to be stored before this listener and the render() call below, or
    // an old refusal would open its dialog as soon as the pane is built.
    m_bloc->listen(this, [this](const InspectorViewState &state) { render(state); });
    if (NavigationBloc *navigation = m_services.navigation) {
        // Taking over the current location sends no event, so the pane starts with whatever
        // selection the bloc already has; only a later, different location changes it.
        m_location = navigation->state().location;
        navigation->listen(this, [this](const NavigationState &state) { onLocation(state.location); });
    }
    render(m_bloc->state());
}

InspectorView::~InspectorView() = default;

int InspectorView::widthFor(int windowWidth)
{
    // The minimum wins for windows narrower than 1200: a width of 1600 gives 400, while 1000 would
    // give 250 and is raised to 300.
    return std::max(paneMinimumWidth, windowWidth / 4);
}

std::optional<QString> InspectorView::selectionOf(const QString &location)
{
    // These two routes are matched in full and name no object uuid, so their built-in uuids are
    // supplied here.
    if (location == QLatin1String("/priority_context"))
        return QStringLiteral("priority");
    if (location == QLatin1String("/no_context"))
        return QStringLiteral("no_context");
    return ObjectHelper::extractObjectUuid(location);
}

void InspectorView::onLocation(const QString &location)
{
    // Navigation state can change without a new location; sending the selection again would be
    // needless work for the bloc.
    if (location == m_location)
        return;
    m_location = location;
    m_bloc->add(IVSelectionChangedEvent { selectionOf(location) });
}

void InspectorView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The content is clipped to the rounded frame.
    QPainterPath path;
    // The mask is in widget coordinates, so it has to be computed again for every size. It cuts
    // off painting and mouse input outside the rounded corners.
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool InspectorView::isInspectedCancelled() const
{
    // Reads the bloc's present state instead of a captured item. The time cards keep this check as
    // a callback and can outlive several versions of the item, so a captured flag would go stale.
    const std::shared_ptr<const InspectorData> &data = m_bloc->state().inspectorData;
    return data && data->itemData.isCancelled();
}

void InspectorView::render(const InspectorViewState &state)
{
    // Without data nothing below may run, since the item is read through this pointer.
    if (!state.inspectorData) {
        clear();
        return;
    }
    const InspectorItemData &item = state.inspectorData->itemData;
    m_body->show();
    // Rebuilding deletes the widgets under the user's focus, so it is skipped while the content is
    // the same. The copy in m_shownItem is what the next state is compared with.
    if (!m_shownItem || !m_shownItem->sameContent(item)) {
        rebuildSections(item);
        m_shownItem = item;
    }
    // Runs for every state, even when the sections were kept, because the running child can change
    // while the inspected item does not.
    syncTimerSections(item, state.activeTimingChildObject);
    // The refusal can stay in the state through later changes, so its id tells a new report from
    // one already shown.
    if (state.cancelledObjectInfo && state.cancelledObjectInfo->id != m_lastRefusalId) {
        // Stored before the dialog is requested, so a render that happens meanwhile does not open
        // a second one for the same report.
        m_lastRefusalId = state.cancelledObjectInfo->id;
        showRefusal(*state.cancelledObjectInfo, item.objectType);
    }
}

void InspectorView::clear()
{
    // Has to be asked before the deletes, because a deleted widget loses the focus and the answer
    // would be lost.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    delete m_sections;
    // The pointers are reset so that a repeated clear() deletes nothing and syncTimerSections()
    // creates new cards for the next object.
    m_sections = nullptr;
    delete m_buttons;
    m_buttons = nullptr;
    delete m_ownTimer;
    m_ownTimer = nullptr;
    delete m_runningTimer;
    m_runningTimer = nullptr;
    // Forgetting the shown item forces a rebuild even if the same object is selected again;
    // otherwise render() would go on with null sections.
    m_shownItem.reset();
    m_body->hide();
    if (hadFocus)
        setFocus();
}

void InspectorView::rebuildSections(const InspectorItemData &item)
{
    // The names are taken while the old widgets still exist. The new widgets carry the same object
    // names, which is how the end of this method finds the counterpart.
    const QString focusedSection = focusedNameIn(m_sections);
    const QString focusedButton = focusedNameIn(m_buttons);
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    // Deleting a widget also removes it from the column. Both pointers are null on the first
    // build, which delete accepts, and both get new widgets below.
    delete m_sections;
    delete m_buttons;

    const bool isProject = item.objectType == QVObjectType::project;
    const bool isFolder = item.objectType == QVObjectType::folder;
    const bool systemProject = isProject && InspectorViewHelper::isSystemProject(item.uuid);
    const bool cancelled = item.isCancelled();
    const bool archived = item.isArchived();
    // The callbacks below run long after this call, so they capture these copies and not the item
    // reference.
    const QString uuid = item.uuid;
    const QVObjectType type = item.objectType;

    m_sections = new QWidget;
    m_sections->setObjectName(QStringLiteral("inspectorSections"));
    auto *sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(sectionSpacing);

    InspectorSections::HeaderActions actions;
    // An action left empty here leaves its button out of the header bar.
    if (InspectorViewHelper::canEditObject(uuid) && m_services.editObject)
        actions.onEdit = [this, type, uuid] { m_services.editObject(this, type, uuid); };
    if (InspectorViewHelper::canDeleteObject(uuid) && m_services.deleteObject)
        actions.onDelete = [this, type, uuid] { m_services.deleteObject(this, type, uuid); };
    // The command dependencies are captured by value, so the detached task does not reach back
    // into the pane, which may be gone before it finishes.
    actions.onFavorite = [commands = m_services.commands, type, uuid] {
        // The command is passed as a parameter because a coroutine copies or moves its parameters
        // into its own frame. A captured command would belong to the temporary lambda and be gone
        // after the first suspension.
        AppErrorZone::runDetached([](ToggleFavoriteUsecase command) -> QCoro::Task<> {
            co_await command.exec();
        }(ToggleFavoriteUsecase(commands, uuid, type)));
    };
    const bool showActionBar = !systemProject && !cancelled && !archived;
    // The address of a local is enough here, since header() copies the callbacks before it
    // returns.
    sections->addWidget(InspectorSections::header(item, showActionBar ? &actions : nullptr));
    if (item.hasMemo)
        sections->addWidget(InspectorSections::memo(item));
    // The check on datesInfo is required: dates() dereferences it without testing.
    if (isProject && item.datesInfo)
        sections->addWidget(InspectorSections::dates(item, m_services.datesRow));
    // Folders have this section too; for them it shows the parent folder.
    if ((isProject || isFolder) && !systemProject)
        sections->addWidget(InspectorSections::category(item));
    if (isProject && !item.contextInfoList.isEmpty())
        sections->addWidget(InspectorSections::contexts(item, item.contextInfoList));
    // Index 0 puts the sections above any time cards that survived the rebuild.
    m_column->insertWidget(0, m_sections);

    m_buttons = new QWidget;
    m_buttons->setObjectName(QStringLiteral("inspectorButtons"));
    auto *buttons = new QVBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    // Captures by reference and is used only inside this method. The name given to each button is
    // also the key for restoring the focus.
    const auto addButton = [&](const char *name, const QString &title, char16_t glyph,
                               std::function<void()> onTap) {
        auto *button = new DTextActionButton(title, QChar(glyph), std::move(onTap));
        button->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(button);
        return button;
    };
    // Contexts have no status, and asking getObjectStatusActionTitle() for one would throw.
    const bool hasStatus = isFolder || (isProject && !systemProject);
    if (isProject && !systemProject && !cancelled && !archived) {
        const bool completed = item.isCompleted;
        addButton("completeButton", translate(QStringLiteral("complete_project")),
                  completed ? checkedGlyph : uncheckedGlyph, [this, uuid, completed] {
                      m_bloc->add(IVToggleCompletionEvent { uuid, completed });
                  });
    }
    if (hasStatus && !archived) {
        // The title and the event depend on the same captured flag, so the button does what its
        // label says even if the state has moved on before the tap.
        addButton("statusButton", InspectorViewHelper::getObjectStatusActionTitle(cancelled, type),
                  statusGlyph, [this, cancelled] {
                      if (cancelled)
                          m_bloc->add(IVActivateObjectEvent {});
                      else
                          m_bloc->add(IVCancelObjectEvent {});
                  });
    }
    if (hasStatus && !cancelled && !archived) {
        addButton(
            "archiveButton",
            translate(isFolder ? QStringLiteral("archive_category") : QStringLiteral("archive_project")),
            archiveGlyph, [this] { m_bloc->add(IVArchiveObjectEvent {}); });
    }
    // Folders, ordinary projects and contexts can be copied, but not the two context roots.
    const bool copyable = isFolder || (isProject && !systemProject) ||
        (type == QVObjectType::context && uuid != QLatin1String("priority") &&
         uuid != QLatin1String("color"));
    if (copyable) {
        auto *copy =
            addButton("copyButton",
                      keyByKind(type, "action_copy_category", "action_copy_context", "action_copy_project"),
                      copyGlyph, [this, uuid, type] {
                          if (m_services.copyToClipboard)
                              m_services.copyToClipboard(uuid, type);
                      });
        // The object clipboard is not in the application yet.
        copy->setEnabled(bool(m_services.copyToClipboard));
    }
    // The header of an archived object has no action bar, so deletion is offered here instead.
    if (archived && InspectorViewHelper::canDeleteObject(uuid) && m_services.deleteObject) {
        addButton("deleteButton",
                  keyByKind(type, "delete_folder_title", "delete_context_title", "delete_project_title"),
                  deleteGlyph, [this, type, uuid] { m_services.deleteObject(this, type, uuid); });
    }
    // After the time cards, before the closing stretch.
    m_column->insertWidget(m_column->count() - 1, m_buttons);
    // An active built-in project, for example, gets no buttons at all. Hiding the empty widget
    // keeps the column from adding its 20 pixel spacing for it.
    m_buttons->setVisible(buttons->count() > 0);

    // The focus stays where the user acted, or at least inside the pane.
    QWidget *refocus = nullptr;
    // The old widget may have no counterpart: after a project is cancelled, completeButton no
    // longer exists, the search finds nothing and the pane takes the focus.
    if (!focusedSection.isEmpty())
        refocus = m_sections->findChild<QWidget *>(focusedSection);
    if (!refocus && !focusedButton.isEmpty())
        refocus = m_buttons->findChild<QWidget *>(focusedButton);
    if (refocus)
        refocus->setFocus();
    else if (hadFocus && !isAncestorOf(QApplication::focusWidget()))
        setFocus();
}

void InspectorView::syncTimerSections(const InspectorItemData &item,
                                      const std::shared_ptr<const QVObject> &child)
{
    // While a child runs, the own card gets false for both flags and the running card below always
    // gets true.
    const bool hasChild = child != nullptr;
    const QString ownTitle = translate(QStringLiteral("time_tracker_title")) + QLatin1Char(':');
    IVTimerSection::Actions actions;
    actions.isInspectedCancelled = [this] { return isInspectedCancelled(); };
    actions.openTimings = m_services.openTimings;

    // A card belongs to one object. Another uuid needs a new card, while the same uuid keeps the
    // card and the state holder inside it.
    if (m_ownTimer && m_ownTimer->objectInfo().uuid != item.uuid) {
        delete m_ownTimer;
        m_ownTimer = nullptr;
    }
    if (!m_ownTimer) {
        m_ownTimer = new IVTimerSection(ownTitle, item, std::nullopt, std::nullopt, !hasChild, !hasChild,
                                        m_services.timer, actions);
        m_ownTimer->setObjectName(QStringLiteral("ownTimerSection"));
        // Placed straight after the sections. On a first build the column holds sections, buttons
        // and stretch, so the card goes to index 1 and the buttons move down.
        m_column->insertWidget(m_column->indexOf(m_sections) + 1, m_ownTimer);
    } else {
        m_ownTimer->reconfigure(ownTitle, !hasChild, !hasChild);
    }
    // An archived object's own card ignores input.
    m_ownTimer->setInputEnabled(!item.isArchived());

    // The running card goes away when nothing runs any more or when another child has taken over;
    // in the second case a new one is made below.
    if (m_runningTimer && (!child || m_runningTimer->objectInfo().uuid != child->uuid)) {
        delete m_runningTimer;
        m_runningTimer = nullptr;
    }
    if (!child)
        return;
    // The title depends on the kinds of both the child and the inspected object, so it is worked
    // out again even for a card that stays.
    const QString title =
        IvTimerLocalizationHelper().getActiveObjectTitle(child->objectType(), item.objectType);
    if (m_runningTimer) {
        m_runningTimer->reconfigure(title, true, true);
        return;
    }
    const ObjectInfo info(child->uuid, child->title, child->memo, child->objectType());
    // Only a task gets an icon, the unchecked box; other kinds pass none.
    const std::optional<QChar> icon = child->objectType() == QVObjectType::task
        ? std::optional<QChar>(QChar(uncheckedGlyph))
        : std::nullopt;
    m_runningTimer =
        new IVTimerSection(title, info, icon, child->title, true, true, m_services.timer, actions);
    m_runningTimer->setObjectName(QStringLiteral("runningTimerSection"));
    m_column->insertWidget(m_column->indexOf(m_ownTimer) + 1, m_runningTimer);
}

void InspectorView::showRefusal(const CancelledObjectInfo &info, QVObjectType type)
{
    auto parent = std::make_shared<CancelledParentInfo>();
    // The refusing parent is reported as a folder whatever kind is inspected; `type` is the kind
    // of the object that could not be activated.
    parent->parentType = QVObjectType::folder;
    parent->objectType = type;
    parent->parentUuid = info.uuid;
    parent->parentName = info.parentName;
    // Without a navigator callback a function that does nothing stands in, because calling an
    // empty std::function would throw.
    std::function<void(QString)> open = m_services.pushLocation;
    if (!open)
        open = [](QString) {};
    // The listener lives as long as the pane; one dialog per report.
    auto *listener = new ObjectStatusErrorListener(this, open, this);
    listener->showRefusal(parent);
    listener->deleteLater();
}
