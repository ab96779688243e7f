/*
 * Holds the visible rows of a tree as a flat item model and reports changes to them as row
 * insertions, moves, removals and data changes. The nodes and the facts noted for each row share
 * one index, and a third container finds nodes by path, so an insertion or removal has to update
 * all three between the matching begin and end calls. Single and bulk insertions end in insertRun.
 * Bulk removal notes keys first, waits one turn of the event loop, then finds the rows by those
 * keys and takes them out in runs.
 */
#include "core/presentation/animated_tree_view/animated_list_state_controller.h"

#include "core/presentation/animated_tree_view/next_turn.h"
#include "core/presentation/animated_tree_view/tree_node.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace {
// A node without a parent gives an empty key.
QString parentKeyOf(const NodePtr &node)
{
    const NodePtr parent = node->parent();
    return parent ? parent->key() : QString();
}

QString rowKey(const QString &key, const QString &parentKey)
{
    // The null character keeps pairs apart that would otherwise join to the same text, such as
    // "ab" with "c" and "a" with "bc".
    return key + QChar(0) + parentKey;
}
} // namespace

AnimatedListStateController::RowInfo AnimatedListStateController::rowInfoOf(const NodePtr &node)
{
    return { node->path(), parentKeyOf(node), node->level() };
}

AnimatedListStateController::Rows AnimatedListStateController::rowsOf(const QList<NodePtr> &nodes)
{
    Rows rows { nodes, {}, {} };
    rows.info.reserve(nodes.size());
    rows.byPath.reserve(nodes.size());
    for (const NodePtr &node : nodes) {
        rows.info.append(rowInfoOf(node));
        // If two nodes have the same path, both stay as rows but the map keeps the later one.
        rows.byPath.insert(rows.info.last().path, node);
    }
    return rows;
}

AnimatedListStateController::AnimatedListStateController(const QList<NodePtr> &rows, QObject *parent)
    : AnimatedListStateController(rowsOf(rows), parent)
{ }

// Takes the three parts over unchecked, so they must match each other as rowsOf builds them.
AnimatedListStateController::AnimatedListStateController(Rows rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_flatList(std::move(rows.nodes))
    , m_rowInfo(std::move(rows.info))
    , m_itemsMap(std::move(rows.byPath))
{ }

AnimatedListStateController::~AnimatedListStateController() = default;

void AnimatedListStateController::insert(qsizetype index, NodePtr node)
{
    insertRun(index, { std::move(node) });
}

void AnimatedListStateController::insertAll(qsizetype index, const QList<NodePtr> &nodes,
                                            const NodePtr &parentNode)
{
    if (nodes.isEmpty())
        return;
    if (!parentNode) {
        insertRun(index, nodes);
        return;
    }
    // A negative position means that the parent has no row, and nothing is inserted.
    const qsizetype position = positionUnder(index, parentNode);
    if (position >= 0)
        insertRun(position, nodes);
}

// Turns a child index into a row by counting the rows exactly one level below the parent; deeper
// rows belong to one of its children and are passed over. Example: the parent is at row 2 with
// level 1, and rows 3 to 6 have levels 2, 3, 2, 1. Child index 1 counts row 3, passes row 4 and
// returns row 5. Child index 2 stops at row 6, whose level is below 2, and returns 6, just after
// the parent's last descendant.
qsizetype AnimatedListStateController::positionUnder(qsizetype childIndex, const NodePtr &parentNode) const
{
    qsizetype row = 0;
    // A node without a parent is the root, which has no row, so its children are counted from row
    // 0.
    if (parentNode->parent()) {
        const qsizetype parentRow = indexOf(parentNode);
        if (parentRow < 0)
            return -1;
        row = parentRow + 1;
    }
    const int childLevel = parentNode->level() + 1;
    qsizetype counted = 0;
    for (; row < m_flatList.size(); ++row) {
        // The noted level is used, so a row still waiting for its removal is counted as well.
        const int level = m_rowInfo.at(row).level;
        if (level < childLevel)
            break;
        if (level == childLevel) {
            if (counted == childIndex)
                return row;
            ++counted;
        }
    }
    return row;
}

void AnimatedListStateController::insertRun(qsizetype position, const QList<NodePtr> &nodes)
{
    if (nodes.isEmpty())
        return;
    // An index outside the rows goes to the nearest end.
    position = std::clamp<qsizetype>(position, 0, m_flatList.size());
    // Qt wants the last row inclusive: three nodes at position 5 are reported as rows 5 to 7.
    beginInsertRows(QModelIndex(), int(position), int(position + nodes.size() - 1));
    // Opens the whole gap at once, so the rows behind it shift one time and not once per node. The
    // null nodes are filled in before the insertion is reported as done.
    m_flatList.insert(position, nodes.size(), nullptr);
    m_rowInfo.insert(position, nodes.size(), RowInfo());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        m_flatList[position + i] = nodes.at(i);
        m_rowInfo[position + i] = rowInfoOf(nodes.at(i));
        m_itemsMap.insert(m_rowInfo.at(position + i).path, nodes.at(i));
    }
    endInsertRows();
}

NodePtr AnimatedListStateController::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_flatList.size())
        throw std::out_of_range("row index out of range");
    // Copied first, because the list gives up its own pointer below and the caller still gets the
    // node.
    NodePtr node = m_flatList.at(index);
    beginRemoveRows(QModelIndex(), int(index), int(index));
    // The path has to be read before the row's info is removed.
    m_itemsMap.remove(m_rowInfo.at(index).path);
    m_flatList.removeAt(index);
    m_rowInfo.removeAt(index);
    endRemoveRows();
    return node;
}

void AnimatedListStateController::remove(const NodePtr &node)
{
    const qsizetype index = indexOf(node);
    if (index >= 0)
        removeAt(index);
}

void AnimatedListStateController::move(qsizetype from, qsizetype to)
{
    const qsizetype count = m_flatList.size();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    // Qt counts the destination before the row is taken out and means the row it goes in front of.
    // Moving 1 to 3 therefore passes 4, while moving 3 to 1 passes 1. Without the extra one,
    // moving 1 to 2 would look like no move, which Qt refuses. The path map stays as it is, since
    // the noted paths do not change.
    beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
    m_flatList.move(from, to);
    m_rowInfo.move(from, to);
    endMoveRows();
}

QCoro::Task<> AnimatedListStateController::removeAll(QList<NodePtr> nodes)
{
    // The keys are taken now: a node's parent may be gone by the time its row is removed.
    QList<std::pair<QString, QString>> rowKeys;
    rowKeys.reserve(nodes.size());
    for (const NodePtr &node : nodes) {
        // Done before waiting, so the nodes already read as collapsed while their rows are still
        // shown.
        if (ITreeNode *treeNode = asTreeNode(node))
            treeNode->setExpanded(false);
        rowKeys.append({ node->key(), parentKeyOf(node) });
    }
    // The controller may be destroyed during the wait. The weak pointer shows that, and the
    // members are then left alone.
    QPointer<AnimatedListStateController> self(this);
    co_await NextTurn();
    if (self)
        self->removeNow(rowKeys);
}

void AnimatedListStateController::removeNow(const QList<std::pair<QString, QString>> &rowKeys)
{
    // Same result as removing the nodes one by one, each at its first matching row, with one pass
    // over the rows instead of one per node.
    QHash<QString, std::deque<qsizetype>> rowsByKey;
    // Enters the wanted pairs first, so that the pass over the rows collects only those that
    // match.
    for (const auto &[key, parentKey] : rowKeys)
        rowsByKey.insert(rowKey(key, parentKey), {});
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        // The parent key noted at insertion is compared, as the node may no longer have its
        // parent.
        const auto it = rowsByKey.find(rowKey(m_flatList.at(row)->key(), m_rowInfo.at(row).parentKey));
        if (it != rowsByKey.end())
            it->push_back(row);
    }
    QList<qsizetype> rows;
    for (const auto &[key, parentKey] : rowKeys) {
        std::deque<qsizetype> &candidates = rowsByKey[rowKey(key, parentKey)];
        // Each request uses up one row, topmost first. If rows 2 and 7 match the same pair, one
        // request removes row 2, a second one row 7, and a third finds nothing.
        if (!candidates.empty()) {
            rows.append(candidates.front());
            candidates.pop_front();
        }
    }
    removeRowList(std::move(rows));
}

// Expects each row at most once and inside the list. Rows 2, 3, 4 and 8 are removed as 8 first,
// then 2 to 4 as one run; going upwards keeps the row numbers still to come valid.
void AnimatedListStateController::removeRowList(QList<qsizetype> rows)
{
    std::sort(rows.begin(), rows.end());
    // From the bottom up, one contiguous run at a time.
    qsizetype end = rows.size();
    while (end > 0) {
        qsizetype begin = end - 1;
        while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
            --begin;
        const qsizetype first = rows.at(begin);
        const qsizetype last = rows.at(end - 1);
        beginRemoveRows(QModelIndex(), int(first), int(last));
        // The map entries go first, while the noted paths can still be read.
        for (qsizetype row = first; row <= last; ++row)
            m_itemsMap.remove(m_rowInfo.at(row).path);
        m_flatList.remove(first, last - first + 1);
        m_rowInfo.remove(first, last - first + 1);
        endRemoveRows();
        end = begin;
    }
}

void AnimatedListStateController::refreshRows()
{
    // An empty list has no first or last row to name, so nothing is sent.
    if (!m_flatList.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_flatList.size()) - 1));
}

void AnimatedListStateController::refreshRowsOf(const QList<NodePtr> &nodes)
{
    if (nodes.isEmpty())
        return;
    // Compares the node objects themselves, so another node with the same key does not match.
    QSet<const INode *> wanted;
    for (const NodePtr &node : nodes)
        wanted.insert(node.get());
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        if (wanted.contains(m_flatList.at(row).get()))
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
}

qsizetype AnimatedListStateController::indexOf(const NodePtr &node) const
{
    const QString &key = node->key();
    // Read from the node as it is now. A node already taken from its parent looks for an empty
    // parent key and so misses the row it had below that parent, which is why removeAll notes its
    // keys early.
    const QString parentKey = parentKeyOf(node);
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        if (m_flatList.at(row)->key() == key && m_rowInfo.at(row).parentKey == parentKey)
            return row;
    }
    return -1;
}

qsizetype AnimatedListStateController::indexOfKey(const QString &key) const
{
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        if (m_flatList.at(row)->key() == key)
            return row;
    }
    return -1;
}

QList<NodePtr> AnimatedListStateController::visibleDescendants(const NodePtr &node) const
{
    // The separator at the end keeps a node "a.1" from matching "a.10", and leaves out the node
    // itself.
    const QString prefix = node->path() + INode::pathSeparator;
    QList<NodePtr> result;
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        if (m_rowInfo.at(row).path.startsWith(prefix))
            result.append(m_flatList.at(row));
    }
    return result;
}

QString AnimatedListStateController::pathAt(qsizetype row) const
{
    // Rows outside the list give an empty path here, level 0 in levelAt and null in nodeAt, where
    // removeAt would throw.
    return row >= 0 && row < m_rowInfo.size() ? m_rowInfo.at(row).path : QString();
}

int AnimatedListStateController::levelAt(qsizetype row) const
{
    return row >= 0 && row < m_rowInfo.size() ? m_rowInfo.at(row).level : 0;
}

NodePtr AnimatedListStateController::nodeAt(qsizetype row) const
{
    return row >= 0 && row < m_flatList.size() ? m_flatList.at(row) : nullptr;
}

int AnimatedListStateController::rowCount(const QModelIndex &parent) const
{
    // Rows have no children in a flat model, so a valid parent has to report none.
    return parent.isValid() ? 0 : int(m_flatList.size());
}

QVariant AnimatedListStateController::data(const QModelIndex &index, int role) const
{
    // Turns away indexes that are invalid, out of range or from another model, so the lookups
    // below stay inside the lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NodePtr &node = m_flatList.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NodeKeyRole:
        // The key comes from the node itself, while path and level are those noted at insertion.
        return node->key();
    case NodePathRole:
        return m_rowInfo.at(index.row()).path;
    case LevelRole:
        return m_rowInfo.at(index.row()).level;
    default:
        return {};
    }
}

QHash<int, QByteArray> AnimatedListStateController::roleNames() const
{
    // Starts from the base names so that the standard roles keep theirs.
    auto names = QAbstractListModel::roleNames();
    names.insert(NodeKeyRole, "nodeKey");
    names.insert(NodePathRole, "nodePath");
    names.insert(LevelRole, "level");
    return names;
}
