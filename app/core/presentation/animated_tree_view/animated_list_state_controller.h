#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <qcoro/qcorotask.h>

// The visible rows of a tree view in display order: the children of the root, and below every
// expanded node its visible descendants. The root itself is never a row.
//
// It is the item model the view shows: every change is reported as row insertions and removals. The
// animate switch tells the view whether those changes animate.
//
// Each row keeps the path, level and parent key its node had when the row was inserted, so that rows
// waiting for removal still read correctly after their node has left the tree.
class AnimatedListStateController : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NodeKeyRole = Qt::UserRole + 1,
        NodePathRole,
        LevelRole,
    };

    struct RowInfo
    {
        QString path;
        QString parentKey;
        int level = 0;
    };
    // Rows as the list keeps them. They can be worked out on any thread while their nodes do not
    // change, so that a list of many thousands starts without that work on the UI thread.
    struct Rows
    {
        QList<NodePtr> nodes;
        QList<RowInfo> info;
        QHash<QString, NodePtr> byPath;
    };
    static Rows rowsOf(const QList<NodePtr> &nodes);

    explicit AnimatedListStateController(const QList<NodePtr> &rows, QObject *parent = nullptr);
    explicit AnimatedListStateController(Rows rows, QObject *parent = nullptr);
    ~AnimatedListStateController() override;

    bool animate() const { return m_animate; }
    void setAnimate(bool animate) { m_animate = animate; }

    // Puts the node into the rows at `index`.
    void insert(qsizetype index, NodePtr node);
    // Without `parentNode`: inserts the nodes at index, index + 1, ... With `parentNode`, `index` is a
    // child index under that parent: the nodes go before the row of the parent's visible child at
    // that index, or after the parent's last visible descendant. Nothing happens when `parentNode` is
    // neither the root nor a row.
    void insertAll(qsizetype index, const QList<NodePtr> &nodes, const NodePtr &parentNode = nullptr);
    // Throws std::out_of_range for an index outside the rows, leaving them unchanged.
    NodePtr removeAt(qsizetype index);
    // Removes the node's row when it has one.
    void remove(const NodePtr &node);
    // Moves the row at `from` so that it ends up at `to` (as removing it and inserting it at `to`),
    // reported as one row move. Indexes outside the rows are ignored.
    void move(qsizetype from, qsizetype to);
    // Resets the expansion flags of the nodes at once, then removes their rows on the next turn of the
    // event loop; completes when they are removed.
    QCoro::Task<> removeAll(QList<NodePtr> nodes);

    // Asks the view to build every row again, for data that changed in place.
    void refreshRows();
    // Rebuilds the rows of these nodes only (those in the list).
    void refreshRowsOf(const QList<NodePtr> &nodes);

    // The first row whose key is the node's key and whose parent's key is the node's parent's key;
    // -1 when there is none.
    qsizetype indexOf(const NodePtr &node) const;
    // The first row with `key`; -1 when there is none.
    qsizetype indexOfKey(const QString &key) const;
    bool containsPath(const QString &path) const { return m_itemsMap.contains(path); }
    // The rows whose path begins with the node's path and "." (its visible descendants).
    QList<NodePtr> visibleDescendants(const NodePtr &node) const;

    const QList<NodePtr> &list() const { return m_flatList; }
    NodePtr nodeAt(qsizetype row) const;
    QString pathAt(qsizetype row) const;
    int levelAt(qsizetype row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    static RowInfo rowInfoOf(const NodePtr &node);
    qsizetype positionUnder(qsizetype childIndex, const NodePtr &parentNode) const;
    void insertRun(qsizetype position, const QList<NodePtr> &nodes);
    void removeRowList(QList<qsizetype> rows);
    // Removes the first rows with these keys and parent keys.
    void removeNow(const QList<std::pair<QString, QString>> &rowKeys);

    QList<NodePtr> m_flatList;
    QList<RowInfo> m_rowInfo;
    QHash<QString, NodePtr> m_itemsMap;
    bool m_animate = true;
};
