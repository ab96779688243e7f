#pragma once

#include "core/presentation/widgets/qv_drag_data.h"
#include "features/navigation_tree_view/tree_item_data.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class NavigationBloc;
class NavigationTreeViewBloc;
class QScrollBar;
class QVDragTarget;
class TreeView;
struct NavigationTreeViewState;

// The tree of a side-bar panel: draws the holder's tree (only the rows in view exist), opens a
// row's screen when it is chosen, follows the location so that the shown object is highlighted
// with its ancestors expanded, stores the order of siblings the user rearranges (project and
// context trees), and takes rows dropped on its free area to the top level.
class NavigationTreeView : public QWidget
{
    Q_OBJECT

public:
    NavigationTreeView(NavigationTreeViewBloc *bloc, NavigationBloc *navigation, QWidget *parent = nullptr);
    ~NavigationTreeView() override;

    NavigationTreeViewBloc *bloc() const { return m_bloc; }
    // Null until the first tree is drawn.
    TreeView *treeView() const { return m_tree; }
    QScrollBar *scrollBar() const;
    QVDragTarget *topLevelTarget() const { return m_topLevel; }
    bool isTopLevelHighlighted() const { return m_topLevelHighlight; }

    // Expands the collapsed ancestors of the uuid's row (not the row itself).
    void expandNodesIfNeeded(const QString &uuid);
    // The application went to `location`: a location of this tree's branch selects its row.
    void followLocation(const QString &location);

    // The location a row opens: "/folder/<uuid>", "/project/<uuid>", "/context/<uuid>",
    // "/priority_context", "/no_context", "/resource_images/<uuid>" and so on.
    static QString locationOf(const TreeItemData &item);
    // Whether a location belongs to the tree type's branch.
    static bool belongsTo(NavigationTreeType type, const QString &location);
    // The row a location highlights; none clears the highlight.
    static std::optional<QString> selectionFor(const QString &location);
    // The list route of the tree type (the free area's tap).
    static QString listRoute(NavigationTreeType type);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void render(const NavigationTreeViewState &state);
    QWidget *buildRow(const NodePtr &node);
    void openRow(const TreeItemData &item);
    void freeAreaTapped();
    void childrenReordered(const NodePtr &parent, const QStringList &uuids);
    QCoro::Task<bool> willAcceptTopLevel(QVDragData data);
    void acceptTopLevel(const QVDragData &data);
    void setTopLevelHighlight(bool highlight);

    QPointer<NavigationTreeViewBloc> m_bloc;
    QPointer<NavigationBloc> m_navigation;
    QVDragTarget *m_topLevel;
    QWidget *m_panel;
    TreeView *m_tree = nullptr;
    std::shared_ptr<const TreeData> m_shownTree;
    std::optional<QString> m_shownSelection;
    QString m_lastLocation;
    bool m_ready = false;
    bool m_topLevelHighlight = false;
};
