#include "core/presentation/animated_tree_view/animated_list_state_controller.h"

#include "core/presentation/animated_tree_view/next_turn.h"
#include "core/presentation/animated_tree_view/tree_node.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace {
QString parentKeyOf(const NodePtr &node)
{
    const NodePtr parent = node->parent();
    return parent ? parent->key() : QString();
}

bool sameRow(const NodePtr &row, const QString &key, const QString &parentKey)
{
    return row->key() == key && parentKeyOf(row) == parentKey;
}
} // namespace

AnimatedListStateController::AnimatedListStateController(const QList<NodePtr> &rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_flatList(rows)
{
    for (const NodePtr &node : rows)
        m_itemsMap.insert(node->path(), node);
}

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
    const qsizetype position = positionUnder(index, parentNode);
    if (position >= 0)
        insertRun(position, nodes);
}

qsizetype AnimatedListStateController::positionUnder(qsizetype childIndex, const NodePtr &parentNode) const
{
    qsizetype row = 0;
    if (parentNode->parent()) {
        const qsizetype parentRow = indexOf(parentNode);
        if (parentRow < 0)
            return -1;
        row = parentRow + 1;
    }
    const int childLevel = parentNode->level() + 1;
    qsizetype counted = 0;
    for (; row < m_flatList.size(); ++row) {
        const int level = m_flatList.at(row)->level();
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
    position = std::clamp<qsizetype>(position, 0, m_flatList.size());
    beginInsertRows(QModelIndex(), int(position), int(position + nodes.size() - 1));
    m_flatList.insert(position, nodes.size(), nullptr);
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        m_flatList[position + i] = nodes.at(i);
        m_itemsMap.insert(nodes.at(i)->path(), nodes.at(i));
    }
    endInsertRows();
}

NodePtr AnimatedListStateController::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_flatList.size())
        throw std::out_of_range("row index out of range");
    NodePtr node = m_flatList.at(index);
    beginRemoveRows(QModelIndex(), int(index), int(index));
    m_itemsMap.remove(node->path());
    m_flatList.removeAt(index);
    endRemoveRows();
    return node;
}

void AnimatedListStateController::remove(const NodePtr &node)
{
    const qsizetype index = indexOf(node);
    if (index >= 0)
        removeAt(index);
}

QCoro::Task<> AnimatedListStateController::removeAll(QList<NodePtr> nodes)
{
    for (const NodePtr &node : nodes) {
        if (ITreeNode *treeNode = asTreeNode(node))
            treeNode->setExpanded(false);
    }
    QPointer<AnimatedListStateController> self(this);
    co_await NextTurn();
    if (self)
        self->removeNow(nodes);
}

void AnimatedListStateController::removeNow(const QList<NodePtr> &nodes)
{
    // Same result as removing the nodes one by one, each at its first matching row, with one pass
    // over the rows instead of one per node.
    QHash<QString, std::deque<qsizetype>> rowsByKey;
    for (const NodePtr &node : nodes)
        rowsByKey.insert(node->key() + QChar(0) + parentKeyOf(node), {});
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        const NodePtr &node = m_flatList.at(row);
        const auto it = rowsByKey.find(node->key() + QChar(0) + parentKeyOf(node));
        if (it != rowsByKey.end())
            it->push_back(row);
    }
    QList<qsizetype> rows;
    for (const NodePtr &node : nodes) {
        std::deque<qsizetype> &candidates = rowsByKey[node->key() + QChar(0) + parentKeyOf(node)];
        if (!candidates.empty()) {
            rows.append(candidates.front());
            candidates.pop_front();
        }
    }
    removeRowList(std::move(rows));
}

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
        for (qsizetype row = first; row <= last; ++row)
            m_itemsMap.remove(m_flatList.at(row)->path());
        m_flatList.remove(first, last - first + 1);
        endRemoveRows();
        end = begin;
    }
}

qsizetype AnimatedListStateController::indexOf(const NodePtr &node) const
{
    const QString &key = node->key();
    const QString parentKey = parentKeyOf(node);
    for (qsizetype row = 0; row < m_flatList.size(); ++row) {
        if (sameRow(m_flatList.at(row), key, parentKey))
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
    const QString prefix = node->path() + INode::pathSeparator;
    QList<NodePtr> result;
    for (const NodePtr &row : m_flatList) {
        if (row->path().startsWith(prefix))
            result.append(row);
    }
    return result;
}

NodePtr AnimatedListStateController::nodeAt(qsizetype row) const
{
    return row >= 0 && row < m_flatList.size() ? m_flatList.at(row) : nullptr;
}

int AnimatedListStateController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_flatList.size());
}

QVariant AnimatedListStateController::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NodePtr &node = m_flatList.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NodeKeyRole:
        return node->key();
    case NodePathRole:
        return node->path();
    case LevelRole:
        return node->level();
    default:
        return {};
    }
}

QHash<int, QByteArray> AnimatedListStateController::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(NodeKeyRole, "nodeKey");
    names.insert(NodePathRole, "nodePath");
    names.insert(LevelRole, "level");
    return names;
}
