/*
 * Draws the picker and turns taps and keys into events for its bloc. Input goes one way and state
 * comes back the other: a search text, a toggle or a reload is added to the bloc, and render()
 * then shows either the tree or the flat search result, never both. In single-choice mode a pick
 * goes through the bloc first, and the close callback runs only after toggleHandled reports
 * success. In multi-choice mode taps only toggle, and the popup stays open.
 */
#include "features/popup/object_selection/object_selection_popup.h"

#include "core/common/localization/localization.h"
#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/qv_expansion_indicator.h"
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/rounded_popup.h"
#include "core/presentation/widgets/search_field.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/popup/object_selection/desktop_object_selection_bloc.h"
#include "features/popup/object_selection/object_selection_row.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// The bloc is built from m_services and m_options, so these members must stay declared before
// m_bloc. It gets no parent; the destructor disposes of it.
ObjectSelectionPopup::ObjectSelectionPopup(ObjectSelectionDependencies services, SelectionType type,
                                           ObjectSelectionOptions options, Close close, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_type(type)
    , m_options(std::move(options))
    , m_close(std::move(close))
    , m_bloc(new DesktopObjectSelectionBloc(m_services.commands, type, m_options))
{
    setObjectName(QStringLiteral("ObjectSelectionPopup"));
    auto *content = new QWidget;
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(12, 12, 12, 12);
    m_body->setSpacing(8);
    if (!fileFolderTypeOf(type)) {
        m_search = new SearchField([this](const QString &text) {
            // Clearing the field reloads the tree, which also removes the search result.
            if (text.isEmpty())
                m_bloc->add(DosRequestDataEvent {});
            else
                m_bloc->add(DosSearchTextChangedEvent { text });
        });
        m_search->installEventFilter(this);
        m_body->addWidget(m_search);
    }
    m_message = new QLabel(translate(QStringLiteral("no_data_to_display")));
    QFont bold = m_message->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    m_message->setFont(bold);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setContentsMargins(0, 128, 0, 0);
    m_message->hide();
    m_body->addWidget(m_message, 1);

    m_frame = new RoundedPopup(400, 500, content);
    m_frame->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The frame's shadow lies outside the 400 × 500 box, which is what the dialog places.
    setFixedSize(QSize(400, 500).grownBy(RoundedPopup::shadowMargins()));
    setAlignedDialogOuterMargins(this, RoundedPopup::shadowMargins());

    // Listening starts only now because render() uses the layout and the message made above, and
    // before the first request so that its state is not missed.
    m_bloc->listen(this, [this](const DesktopObjectSelectionState &state) { render(state); });
    m_bloc->add(DosRequestDataEvent {});
    // The timer is bound to this widget, so it does not fire after the popup is deleted.
    QTimer::singleShot(m_options.selectedObjectUuids.isEmpty() ? 0 : revealDelayMs, this,
                       [this] { reveal(); });
}

ObjectSelectionPopup::~ObjectSelectionPopup()
{
    m_bloc->dispose();
}

bool ObjectSelectionPopup::isRevealed() const
{
    // isHidden() tells whether the frame itself was hidden, so the answer does not depend on
    // whether the windows around it are on screen.
    return !m_frame->isHidden();
}

void ObjectSelectionPopup::reveal()
{
    // Shown before the focus is set, as a hidden widget cannot take the focus at once.
    m_frame->show();
    if (m_search)
        m_search->setFocus(Qt::OtherFocusReason);
    else if (m_tree)
        m_tree->setFocus(Qt::OtherFocusReason);
}

QList<ObjectSelectionRow *> ObjectSelectionPopup::rows() const
{
    QList<ObjectSelectionRow *> result;
    if (m_tree)
        result = m_tree->findChildren<ObjectSelectionRow *>();
    else if (m_found)
        result = m_found->findChildren<ObjectSelectionRow *>();
    // A row is dropped only when both it and its direct parent are hidden; one of the two alone
    // does not remove it.
    result.removeIf(
        [](ObjectSelectionRow *row) { return row->isHidden() && row->parentWidget()->isHidden(); });
    return result;
}

ObjectSelectionRow *ObjectSelectionPopup::row(const QString &uuid) const
{
    for (ObjectSelectionRow *candidate : rows())
        if (candidate->item().uuid == uuid)
            return candidate;
    return nullptr;
}

void ObjectSelectionPopup::render(const DesktopObjectSelectionState &state)
{
    // With neither a tree nor a result, as before the first load, nothing is touched.
    if (state.tree) {
        showTree(state);
        return;
    }
    if (state.foundItems)
        showFound(state);
}

void ObjectSelectionPopup::showTree(const DesktopObjectSelectionState &state)
{
    m_message->hide();
    if (m_found) {
        m_found->deleteLater();
        m_found = nullptr;
    }
    // The root pointer tells whether the tree is the same. If it is, the view is kept, and with it
    // the opened branches and the scroll position.
    if (m_tree && m_shownTree == state.tree) {
        // Only the choice changed: draw the rows again.
        m_tree->rows()->refreshRows();
        return;
    }
    // Deleted later, not at once, because this can run inside a call that came from the old view.
    if (m_tree)
        m_tree->deleteLater();
    m_shownTree = state.tree;
    TreeRowBuilders builders;
    builders.builder = [this](const NodePtr &node) -> QWidget * {
        const auto *typed = dynamic_cast<const SelectionNode *>(node.get());
        // A node without data, such as a bare root, gets an empty widget, since the builder has to
        // return one.
        return typed && typed->data() ? buildRow(*typed->data(), true) : new QWidget;
    };
    builders.expansionIndicatorBuilder = [](const NodePtr &node) -> ExpansionIndicator * {
        auto *indicator =
            new QVExpansionIndicator(std::dynamic_pointer_cast<ITreeNode>(node), Qt::AlignTop | Qt::AlignLeft,
                                     QMargins(2, 0, 0, 0), QEasingCurve::OutCubic, Qt::transparent);
        ThemeHolder::follow(indicator, [indicator] {
            indicator->setArrowColor(ui::themed(indicator, 0xFFD9D9D9, 0xFF8A8A8A));
        });
        return indicator;
    };
    // The ready callback may come after the popup has gone, hence the weak pointer.
    QPointer<ObjectSelectionPopup> self(this);
    m_tree = TreeView::simple(state.tree, std::move(builders), [self](const TreeViewController &controller) {
        if (self)
            self->treeReady(controller);
    });
    // The nodes below a row are made when it opens.
    m_tree->stateHelper()->expansionBehaviourController()->setBeforeChildrenShown(
        [view = state.view](const NodePtr &node) {
            if (view)
                view->willShowChildren(node);
        });
    m_tree->installEventFilter(this);
    // The list goes below the search field, or to the top when there is none, and takes the free
    // height.
    m_body->insertWidget(m_search ? 1 : 0, m_tree, 1);
}

void ObjectSelectionPopup::showFound(const DesktopObjectSelectionState &state)
{
    if (m_tree) {
        m_tree->deleteLater();
        m_tree = nullptr;
        // Lets go of the old nodes; the next tree is built anew in any case, because m_tree is
        // null.
        m_shownTree = nullptr;
    }
    // Unlike the tree, a result view is replaced on each state, even when only the choice changed.
    if (m_found) {
        m_found->deleteLater();
        m_found = nullptr;
    }
    m_message->setVisible(state.foundItems->isEmpty());
    if (state.foundItems->isEmpty())
        return;
    // A flat list that builds the rows in view only: a one-letter search may find thousands. Its
    // nodes and rows come made with the result; a view drawn again (a changed choice) shows them too.
    TreeRowBuilders builders;
    builders.builder = [this](const NodePtr &node) -> QWidget * {
        const auto *typed = dynamic_cast<const SelectionNode *>(node.get());
        return typed && typed->data() ? buildRow(*typed->data(), false) : new QWidget;
    };
    m_found = TreeView::simple(state.foundRoot, state.foundRows, std::move(builders));
    m_found->installEventFilter(this);
    m_body->insertWidget(m_search ? 1 : 0, m_found, 1);
}

// With several choices allowed the bloc's disabled list decides. With a single choice it is the
// chosen row itself that is disabled, since picking it again would change nothing in the tree.
bool ObjectSelectionPopup::isEnabledInTree(const SelectionListItem &item) const
{
    if (item.uuid == SelectionListItem::createItemUuid && !m_services.creationOpener)
        return false;
    const DesktopObjectSelectionState &state = m_bloc->state();
    if (m_bloc->useMultiSelection())
        return !state.disabledObjectUuids.contains(item.uuid);
    return !state.selectedObjectUuids.contains(item.uuid);
}

QWidget *ObjectSelectionPopup::buildRow(const SelectionListItem &item, bool inTree)
{
    const bool selected = m_bloc->state().selectedObjectUuids.contains(item.uuid);
    // Search rows skip the tree's check and are always enabled.
    const bool enabled = !inTree || isEnabledInTree(item);
    return new ObjectSelectionRow(item, selected, enabled, [this, item, enabled] { tapped(item, enabled); });
}

void ObjectSelectionPopup::tapped(const SelectionListItem &item, bool enabled)
{
    // While a pick is being written, further taps are ignored, so one opening gives at most one
    // result.
    if (m_closing)
        return;
    const bool isCreate = item.uuid == SelectionListItem::createItemUuid;
    if (m_bloc->useMultiSelection()) {
        if (!enabled)
            return;
        if (isCreate)
            openCreation();
        else
            m_bloc->add(DosToggleSelectionEvent { item });
        return;
    }
    // The create row reaches the second branch when it is disabled or not selectable, for instance
    // because its uuid is among the chosen ones.
    if (enabled && item.isSelectable)
        pickAndClose(item);
    else if (isCreate && m_services.creationOpener)
        openCreation();
}

void ObjectSelectionPopup::pickAndClose(const SelectionListItem &item)
{
    m_closing = true;
    // The caller gets the noCategory() row for a row without uuid, while the bloc below still
    // receives the row as it was tapped.
    const SelectionListItem result = item.uuid.isEmpty() ? SelectionListItem::noCategory() : item;
    // Close once the pick is written, so that a direct edit is stored before the caller goes on; a
    // pick that could not be written is no choice, and the picker stays as it was.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_bloc, &DesktopObjectSelectionBloc::toggleHandled, this,
                          [this, connection, result](bool succeeded) {
                              disconnect(*connection);
                              if (!succeeded) {
                                  m_closing = false;
                                  return;
                              }
                              // The connection was cut above, so a pick after a failed one
                              // connects afresh and does not call back twice.
                              if (m_close)
                                  m_close(result);
                          });
    // Added after connecting, so that the answer cannot be missed.
    m_bloc->add(DosToggleSelectionEvent { item });
}

void ObjectSelectionPopup::openCreation()
{
    if (!m_services.creationOpener)
        return;
    // The editor can outlive this popup, or finish when another pick is already under way; both
    // cases drop the new object's row as a choice here. Otherwise it takes the same way as a
    // tapped row.
    QPointer<ObjectSelectionPopup> self(this);
    m_services.creationOpener(this, m_type, [self](SelectionListItem created) {
        if (self && !self->m_closing)
            self->pickAndClose(created);
    });
}

void ObjectSelectionPopup::treeReady(const TreeViewController &controller)
{
    // A search result may have replaced the tree before this call.
    if (!m_tree)
        return;
    const QList<SelectionNodePtr> nodes = m_bloc->state().selectedNodes;
    // Open the branches down to the chosen rows at once, without animation.
    m_tree->rows()->setAnimate(false);
    for (const SelectionNodePtr &node : nodes) {
        QList<NodePtr> closed;
        // Collects the closed ancestors, outermost first, and stops below the root, which has no
        // parent. For root > A > B > chosen row with both closed, the walk meets B, then A, and
        // prepending gives A, B, so each branch is opened after the one that holds it.
        for (NodePtr parent = node->parent(); parent && parent->parent(); parent = parent->parent())
            if (!isExpandedNode(parent))
                closed.prepend(parent);
        for (const NodePtr &ancestor : closed)
            controller.expandNode(ancestor);
    }
    m_tree->rows()->setAnimate(true);
    // The scroll goes to the first uuid the caller handed over, not to a later choice, and only if
    // it is still among the chosen nodes. An empty list gives an empty string here and ends the
    // method.
    const QString first = m_options.selectedObjectUuids.value(0);
    if (first.isEmpty())
        return;
    for (const SelectionNodePtr &node : nodes) {
        if (node->key() != first)
            continue;
        // Waits briefly after the branches were opened. The controller and node are captured by
        // value because both locals are gone by then.
        QTimer::singleShot(scrollDelayMs, this,
                           [controller, node] { AppErrorZone::runDetached(controller.scrollToItem(node)); });
        break;
    }
}

bool ObjectSelectionPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Down leaves the search field for the first row of whichever list is shown; with no list the
    // key goes on to the field.
    if (watched == m_search && key->key() == Qt::Key_Down) {
        if (m_tree) {
            m_tree->setFocus(Qt::TabFocusReason);
            m_tree->keyboardNavigator()->setCurrentRow(0);
            return true;
        }
        if (m_found) {
            m_found->setFocus(Qt::TabFocusReason);
            m_found->keyboardNavigator()->setCurrentRow(0);
            return true;
        }
    }
    TreeView *list = watched == m_tree ? m_tree : watched == m_found ? m_found : nullptr;
    // Return and Enter act like a tap on the current row. Without a node there, the cast gives
    // null and the key is passed on.
    if (list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        const int current = list->keyboardNavigator()->currentRow();
        const auto *node = dynamic_cast<const SelectionNode *>(list->rows()->nodeAt(current).get());
        if (node && node->data()) {
            // Has to follow the same rule as buildRow(), or keyboard and mouse would differ on
            // which rows can be chosen.
            tapped(*node->data(), list == m_found || isEnabledInTree(*node->data()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
