/*
 * Shows one side-bar tree and keeps it in step with two sources. States of the holder go to
 * render(), which creates the tree once and afterwards swaps its data or refreshes its rows.
 * Locations go to followLocation(), which expands the way to the selected node and tells the
 * holder. Opening a row runs the other way: it pushes a location, and the new selection comes back
 * through navigation. Reorders go to the order saver, and drops on the top level go to the holder.
 */
#include "features/navigation_tree_view/navigation_tree_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/domain/util/object_helper.h"
#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/expandable_node_container.h"
#include "core/presentation/animated_tree_view/qv_expansion_indicator.h"
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/animated_tree_view/tree_view_controller.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "features/navigation_tree_view/navigation_tree_view_item.h"
#include "features/shared/files/parent_validator.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Pixels left free above the first row, as the panel layout's top margin.
constexpr int topSpace = 8;

// Null for a null node, another node type or a node without data. The pointer refers into the node
// and is valid only while the node lives and keeps its data.
const TreeItemData *itemOf(const NodePtr &node)
{
    const auto *typed = dynamic_cast<const TreeItemNode *>(node.get());
    return typed && typed->data() ? &*typed->data() : nullptr;
}

// The prefixes are matched as plain string starts, so "/project" also covers "/projects" and
// "/project/<uuid>". A new route of a tree must be matched here, or the tree ignores it.
QStringList prefixesOf(NavigationTreeType type)
{
    switch (type) {
    case NavigationTreeType::project:
        return { QStringLiteral("/projects"), QStringLiteral("/project"), QStringLiteral("/folder") };
    case NavigationTreeType::context:
        return { QStringLiteral("/contexts"), QStringLiteral("/context"), QStringLiteral("/priority_context"),
                 QStringLiteral("/no_context") };
    case NavigationTreeType::fileFolder:
        break;
    }
    return { QStringLiteral("/resource_dashboard"), QStringLiteral("/resource_images"),
             QStringLiteral("/resource_audio_recordings"), QStringLiteral("/resource_files") };
}

// What a screen reader calls the tree: the title of its side-bar tab.
QString treeName(NavigationTreeType type)
{
    switch (type) {
    case NavigationTreeType::project:
        return translate(QStringLiteral("projects_title"));
    case NavigationTreeType::context:
        return translate(QStringLiteral("contexts_title"));
    case NavigationTreeType::fileFolder:
        break;
    }
    return translate(QStringLiteral("files"));
}

// A panel that paints the top-level drop highlight behind the tree.
class TreePanel : public QWidget
{
public:
    // Keeps a reference to the view's flag, not a copy: a change is seen at the next paint, and
    // whoever changes it must ask for that repaint.
    explicit TreePanel(const bool &highlight)
        : m_highlight(highlight)
    {
        setObjectName(QStringLiteral("NavigationTreePanel"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_highlight)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inset by 4 on each side: a panel of 200 by 300 gets a highlight of 192 by 292.
        path.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 8, 8);
        // The colour is in ARGB order; alpha 0x29 is 41 of 255, about 16 percent, so the
        // background shows through.
        painter.fillPath(path, QColor::fromRgba(0x2966A1FF));
    }

private:
    const bool &m_highlight;
};

} // namespace

NavigationTreeView::NavigationTreeView(NavigationTreeViewBloc *bloc, NavigationBloc *navigation,
                                       QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("NavigationTreeView"));
    setFocusPolicy(Qt::NoFocus);
    m_panel = new TreePanel(m_topLevelHighlight);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, topSpace, 0, 0);
    panelLayout->setSpacing(0);
    m_panel->installEventFilter(this);

    // The drag callbacks can run, or resume, after the view is gone, so they hold it weakly and
    // check it first.
    QPointer<NavigationTreeView> self(this);
    m_topLevel = new QVDragTarget(
        m_panel,
        [self](QVDragData data) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await self->willAcceptTopLevel(std::move(data));
        },
        [self](const QVDragData &data) {
            if (self)
                self->acceptTopLevel(data);
        },
        [self] {
            if (self)
                self->setTopLevelHighlight(false);
        });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topLevel);

    if (m_bloc)
        m_bloc->listen(this, [this](const NavigationTreeViewState &state) { render(state); });
    if (m_navigation) {
        // The current location is noted before listening, so that a navigation state with the same
        // location is not taken for a move.
        m_lastLocation = m_navigation->state().location;
        m_navigation->listen(this, [this](const NavigationState &state) { followLocation(state.location); });
    }
    // Listening covers later states; a tree the holder already has is drawn here. It comes last
    // because render() adds the tree to the panel's layout.
    if (m_bloc)
        render(m_bloc->state());
}

NavigationTreeView::~NavigationTreeView() = default;

// Null until the first state with tree data has been rendered.
QScrollBar *NavigationTreeView::scrollBar() const
{
    return m_tree ? m_tree->verticalScrollBar() : nullptr;
}

QString NavigationTreeView::listRoute(NavigationTreeType type)
{
    switch (type) {
    case NavigationTreeType::project:
        return QStringLiteral("/projects");
    case NavigationTreeType::context:
        return QStringLiteral("/contexts");
    case NavigationTreeType::fileFolder:
        break;
    }
    return QStringLiteral("/resource_dashboard");
}

// Example: "/folder/a1" belongs to the project tree and "/no_context" to the context tree.
bool NavigationTreeView::belongsTo(NavigationTreeType type, const QString &location)
{
    const QStringList prefixes = prefixesOf(type);
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&location](const QString &prefix) { return location.startsWith(prefix); });
}

// The two fixed context routes are tested first, as their selection is a fixed key and not a uuid
// taken from the location. "/priority_context" gives "priority", the key locationOf() turns back
// into that route.
std::optional<QString> NavigationTreeView::selectionFor(const QString &location)
{
    if (location.contains(QLatin1String("/priority_context")))
        return QStringLiteral("priority");
    if (location.contains(QLatin1String("/no_context")))
        return QStringLiteral("no_context");
    return ObjectHelper::extractObjectUuid(location);
}

// The counterpart of selectionFor(): a folder with uuid "a1" gives "/folder/a1". What is built
// here must start with one of the prefixes of the tree's type, or followLocation() will not select
// the opened row.
QString NavigationTreeView::locationOf(const TreeItemData &item)
{
    QString route;
    switch (item.objectType) {
    case QVObjectType::folder:
        route = QStringLiteral("folder");
        break;
    case QVObjectType::project:
        route = QStringLiteral("project");
        break;
    case QVObjectType::context:
        if (item.uuid == u"priority")
            return QStringLiteral("/priority_context");
        if (item.uuid == u"no_context")
            return QStringLiteral("/no_context");
        route = QStringLiteral("context");
        break;
    case QVObjectType::fileFolder:
        // An item without a file type is routed as a plain file, to "/resource_files/<uuid>".
        switch (item.fileFolderType.value_or(QVFileFolderType::file)) {
        case QVFileFolderType::media:
            route = QStringLiteral("resource_images");
            break;
        case QVFileFolderType::audio:
            route = QStringLiteral("resource_audio_recordings");
            break;
        case QVFileFolderType::file:
            route = QStringLiteral("resource_files");
            break;
        }
        break;
    default:
        // qFatal ends the program: a new kind of row needs a case here before it can be opened.
        qFatal("A side-bar tree row of an unsupported kind");
    }
    return QLatin1Char('/') + route + QLatin1Char('/') + item.uuid;
}

// Does as little as the state allows: without tree data it notes the selection, with the same data
// it refreshes rows on a changed selection, with new data it hands over the new root. Just the
// first tree data gets past these to create the widget.
void NavigationTreeView::render(const NavigationTreeViewState &state)
{
    if (!state.treeData) {
        m_shownSelection = state.selectedUuid;
        return;
    }
    if (m_tree && m_shownTree == state.treeData) {
        if (m_shownSelection != state.selectedUuid) {
            m_shownSelection = state.selectedUuid;
            m_tree->rows()->refreshRows();
        }
        return;
    }
    // Compared before m_shownSelection is overwritten, or the change would be lost.
    const bool selectionChanged = m_shownSelection != state.selectedUuid;
    m_shownSelection = state.selectedUuid;
    m_shownTree = state.treeData;
    if (m_tree) {
        m_tree->setTree(state.treeData->root);
        // Whether a row is selected is settled in buildRow(), so a changed selection needs the
        // rows refreshed as well.
        if (selectionChanged)
            m_tree->rows()->refreshRows();
        return;
    }
    TreeRowBuilders builders;
    builders.builder = [this](const NodePtr &node) { return buildRow(node); };
    builders.expansionIndicatorBuilder = [this](const NodePtr &node) -> ExpansionIndicator * {
        const QColor arrow =
            ui::isDarkMode(this) ? QColor::fromRgba(0xFFD9D9D9) : QColor::fromRgba(0xFF8A8A8A);
        return new QVExpansionIndicator(std::dynamic_pointer_cast<ITreeNode>(node),
                                        Qt::AlignTop | Qt::AlignLeft, QMargins(2, 0, 0, 0),
                                        QEasingCurve::OutCubic, arrow);
    };
    TreeView::IndexedOptions options;
    QPointer<NavigationTreeView> self(this);
    // Expanding is held back until the tree reports ready. A selection that was there before, such
    // as the starting location's, is brought into view at this point.
    options.onTreeReady = [self](const TreeViewController &) {
        if (!self)
            return;
        self->m_ready = true;
        if (self->m_bloc && self->m_bloc->state().selectedUuid)
            self->expandNodesIfNeeded(*self->m_bloc->state().selectedUuid);
    };
    // The file tree gets no reorder callback, so no order is stored for it.
    if (m_bloc && m_bloc->treeType() != NavigationTreeType::fileFolder)
        options.onChildrenReordered = [self](const NodePtr &parent, const QStringList &uuids) {
            if (self)
                self->childrenReordered(parent, uuids);
        };
    m_tree = TreeView::indexed(state.treeData->root, std::move(builders), std::move(options));
    // The panel scrolls its rows; only the rows in view are built.
    m_tree->setShrinkWrap(false);
    m_tree->setObjectName(QStringLiteral("NavigationTreeViewRows"));
    if (m_bloc)
        m_tree->setAccessibleName(treeName(m_bloc->treeType()));
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->viewport()->setAutoFillBackground(false);
    m_tree->setAutoFillBackground(false);
    // Both objects are watched: mouse releases arrive at the viewport, key presses at the tree.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    m_panel->layout()->addWidget(m_tree);
}

// Makes the row widget for a node, or an empty widget if the node has no item or the holder is
// gone. The selection is read from the holder's state at build time.
QWidget *NavigationTreeView::buildRow(const NodePtr &node)
{
    const TreeItemData *item = itemOf(node);
    auto typed = std::dynamic_pointer_cast<TreeItemNode>(node);
    if (!item || !typed || !m_bloc)
        return new QWidget;
    const bool selected = m_bloc->state().selectedUuid == item->uuid;
    // Stays empty for a node without children, so a leaf has nothing to expand on hover.
    std::function<void()> expansion;
    if (node->childrenAsList().size() > 0) {
        QPointer<NavigationTreeView> self(this);
        // Taps toggle through the tree itself; this is the hover's expansion.
        const std::weak_ptr<INode> weak = node;
        expansion = [self, weak] {
            const NodePtr target = weak.lock();
            if (self && self->m_tree && target && !isExpandedNode(target))
                self->m_tree->controller().expandNode(target);
        };
    }
    // Copied, since `item` points into the node and the callback may run later than the node
    // lives.
    const TreeItemData row = *item;
    QPointer<NavigationTreeView> self(this);
    std::function<void()> open = [self, row] {
        if (self)
            self->openRow(row);
    };
    // The selected row gets an empty open action, so a tap on it does not push the same location
    // again.
    return new NavigationTreeViewItem(typed, selected, std::move(expansion),
                                      selected ? std::function<void()>() : open, m_bloc);
}

void NavigationTreeView::openRow(const TreeItemData &item)
{
    if (m_bloc && m_bloc->services().push)
        m_bloc->services().push(locationOf(item));
}

// Turns a navigation change into a selection. Locations of other trees leave the current selection
// as it is, while one of this tree without a selection key sends an empty selection, which clears
// it.
void NavigationTreeView::followLocation(const QString &location)
{
    if (location == m_lastLocation)
        return;
    // Noted before the check of the tree's type. From "/project/a" to "/contexts" and back to
    // "/project/a", the last step differs from the noted "/contexts" and is therefore followed.
    m_lastLocation = location;
    if (!m_bloc || !belongsTo(m_bloc->treeType(), location))
        return;
    const std::optional<QString> selection = selectionFor(location);
    if (selection)
        expandNodesIfNeeded(*selection);
    m_bloc->add(NTVSelectionChangedEvent { selection });
}

// Opens the collapsed ancestors of a node so that its row can be seen; the node itself is not
// expanded. Nothing happens before the tree is ready or for a uuid the holder has no node for.
void NavigationTreeView::expandNodesIfNeeded(const QString &uuid)
{
    if (!m_bloc || !m_tree || !m_ready)
        return;
    const TreeItemNodePtr node = m_bloc->getNodeBy(uuid);
    if (!node)
        return;
    // The holder's nodes and those in the widget's tree are looked up separately: each ancestor's
    // path is resolved in the live tree, since the expansion must be applied to the nodes shown
    // there.
    const NodePtr live = m_tree->tree();
    QList<NodePtr> collapsed;
    for (NodePtr ancestor = node->parent(); ancestor && !ancestor->isRoot(); ancestor = ancestor->parent()) {
        NodePtr shown;
        try {
            shown = live->elementAt(ancestor->path());
        } catch (const std::exception &) {
            // The two trees do not match on this path. As expanding starts only after the whole
            // walk, leaving here changes nothing.
            return;
        }
        // The walk goes upwards, so prepending puts the outermost first: for A > B > node it meets
        // B, then A, and the list is A, B. Each node is thus expanded after its parent.
        if (shown && !isExpandedNode(shown))
            collapsed.prepend(shown);
    }
    const TreeViewController controller = m_tree->controller();
    for (const NodePtr &ancestor : std::as_const(collapsed))
        controller.expandNode(ancestor);
}

void NavigationTreeView::childrenReordered(const NodePtr &parent, const QStringList &uuids)
{
    if (!m_bloc)
        return;
    const bool projects = m_bloc->treeType() == NavigationTreeType::project;
    // The top level has no object to name its list, so it uses a fixed id: "root_folders" for
    // projects, "root_contexts" otherwise. Below it, the parent's key is the id.
    const QString listId = parent->isRoot()
        ? (projects ? QStringLiteral("root_folders") : QStringLiteral("root_contexts"))
        : parent->key();
    // The coroutine takes its arguments by value and captures nothing, as it goes on after this
    // function and the lambda object have ended.
    auto save = [](std::shared_ptr<ListOrderSaver> saver, QVSortingListType type, QString id,
                   QStringList order) -> QCoro::Task<> {
        // Nobody awaits the task, so a failure has to be caught and logged in here.
        try {
            co_await saver->saveManualOrder(type, std::move(id), std::move(order));
        } catch (const std::exception &error) {
            qWarning("The order of the side-bar tree could not be stored: %s", error.what());
        }
    };
    auto task = save(m_bloc->services().orderSaver,
                     projects ? QVSortingListType::folder : QVSortingListType::context, listId, uuids);
    // A QCoro task starts at once and runs on when its Task object is destroyed, so the order is
    // still stored.
    Q_UNUSED(task);
}

// Leaves the selected object for the tree's list page. The location is replaced, not pushed;
// without a selection there is nothing to leave.
void NavigationTreeView::freeAreaTapped()
{
    if (!m_bloc || !m_bloc->state().selectedUuid || !m_bloc->services().replace)
        return;
    m_bloc->services().replace(listRoute(m_bloc->treeType()));
}

void NavigationTreeView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The built-in objects' names follow the interface language: read the tree again.
    if (event->type() == QEvent::LanguageChange && m_bloc)
        m_bloc->add(NTVRequestDataEvent {});
}

bool NavigationTreeView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tree && watched == m_tree && event->type() == QEvent::KeyPress) {
        // Enter opens the current row as a tap on its title does, whether or not it has children
        // (the arrows expand and collapse).
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, which is masked out; with Shift, Ctrl or
        // another modifier the key passes on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held key opens the row once: repeats are swallowed without another push.
            if (!key->isAutoRepeat()) {
                const TreeItemData *item =
                    itemOf(m_tree->rows()->nodeAt(m_tree->keyboardNavigator()->currentRow()));
                // Like a tap, Enter on the selected row opens nothing.
                if (item && m_bloc && m_bloc->state().selectedUuid != item->uuid)
                    openRow(*item);
            }
            return true;
        }
    }
    const bool onViewport = m_tree && watched == m_tree->viewport();
    if ((watched == m_panel || onViewport) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // Free area: no row under the pointer.
        bool onRow = false;
        // The widget hit may be a label deep inside a row, so the search climbs its parents up to
        // the watched widget, looking for a row container.
        for (QWidget *hit = widget->childAt(mouse->position().toPoint()); hit && hit != widget;
             hit = hit->parentWidget())
            onRow = onRow || qobject_cast<ExpandableNodeContainer *>(hit) != nullptr;
        // A release on the rows' viewport goes on to the panel as well: it counts once.
        if (watched == m_panel && m_tree && widget->childAt(mouse->position().toPoint()))
            onRow = true;
        // The event is not consumed here, so the watched widget still gets its release.
        if (mouse->button() == Qt::LeftButton && !onRow)
            freeAreaTapped();
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationTreeView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

// Decides whether a dragged row may be dropped on the top level, and lights the panel if so.
// `data` is taken by value, which keeps the row referred to below alive across the await.
QCoro::Task<bool> NavigationTreeView::willAcceptTopLevel(QVDragData data)
{
    if (!data.item || !m_bloc)
        co_return false;
    const ListItemInfo &row = *data.item;
    // Images, recordings and files are refused without asking the validator.
    if (dynamic_cast<const ImageItemInfo *>(&row) || dynamic_cast<const AudioItemInfo *>(&row) ||
        dynamic_cast<const FileItemInfo *>(&row))
        co_return false;
    QPointer<NavigationTreeView> self(this);
    bool accepted = false;
    try {
        // No parent uuid stands for the top level. If the check throws, `accepted` stays false and
        // the drop is refused.
        accepted = co_await ParentValidator(m_bloc->services().files, std::nullopt).canBeParentFor(row);
    } catch (const std::exception &error) {
        qWarning("A drop check of the side-bar tree failed: %s", error.what());
    }
    // The view may have been destroyed during the await, so no member is touched before this test.
    if (!self)
        co_return false;
    if (accepted)
        setTopLevelHighlight(true);
    co_return accepted;
}

void NavigationTreeView::acceptTopLevel(const QVDragData &data)
{
    // Cleared before the early return, so that the highlight goes out even if nothing is moved.
    setTopLevelHighlight(false);
    if (!m_bloc || !data.item)
        return;
    const std::optional<ParentValidatorRow> row = ParentValidatorRow::fromRow(*data.item);
    // The empty parent asks for a move to the top level. A row the validator has no form for is
    // sent with the context type.
    m_bloc->add(NTVChangeParentEvent { data.item->uuid, row ? row->objectType : QVObjectType::context,
                                       std::nullopt });
}

void NavigationTreeView::setTopLevelHighlight(bool highlight)
{
    m_topLevelHighlight = highlight;
    // The panel reads the flag by reference and does not notice the change by itself.
    m_panel->update();
}
