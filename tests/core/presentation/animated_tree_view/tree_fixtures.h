#pragma once

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/scroll_to_index_controller.h"
#include "core/presentation/animated_tree_view/tree_node.h"

#include <QtCore/QRect>
#include <QtCore/QStringList>

#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

namespace tree_fixtures {

// A data record without value equality, as the screens put into their trees.
struct Item
{
    QString title;
};

using KeyedNode = TreeNode<Item>;
using IndexedItemNode = IndexedTreeNode<Item>;

// Builds a tree below a new root from a text such as "a(b c(d)) e": keys separated by spaces, the
// children of a node in parentheses after it. Every node gets a fresh Item titled `title`.
template<typename N> std::shared_ptr<N> build(const QString &text, const QString &title = QString())
{
    auto root = N::root();
    std::vector<std::shared_ptr<N>> stack { root };
    std::shared_ptr<N> last;
    QString key;
    const auto flush = [&] {
        if (key.isEmpty())
            return;
        last = N::create(key, Item { title });
        stack.back()->add(last);
        key.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('(')) {
            flush();
            stack.push_back(last);
        } else if (c == QLatin1Char(')')) {
            flush();
            stack.pop_back();
        } else if (c == QLatin1Char(' ')) {
            flush();
        } else {
            key += c;
        }
    }
    flush();
    return root;
}

inline std::shared_ptr<IndexedItemNode> indexed(const QString &text, const QString &title = QString())
{
    return build<IndexedItemNode>(text, title);
}
inline std::shared_ptr<KeyedNode> keyed(const QString &text, const QString &title = QString())
{
    return build<KeyedNode>(text, title);
}

// The keys of a node's children.
inline QStringList childKeys(const NodePtr &node)
{
    QStringList keys;
    for (const NodePtr &child : node->childrenAsList())
        keys.append(child->key());
    return keys;
}

// The rows as key paths without the root's "/.".
inline QStringList rowPaths(const AnimatedListStateController &rows)
{
    QStringList paths;
    for (qsizetype row = 0; row < rows.list().size(); ++row)
        paths.append(rows.pathAt(row).mid(2));
    return paths;
}

// The rows a tree must show: the children of the root, and below every expanded node its children.
inline QStringList expectedRows(const NodePtr &root)
{
    QStringList paths;
    std::function<void(const NodePtr &)> walk = [&](const NodePtr &node) {
        for (const NodePtr &child : node->childrenAsList()) {
            paths.append(child->path().mid(2));
            if (isExpandedNode(child))
                walk(child);
        }
    };
    walk(root);
    return paths;
}

// A scroll controller that records its calls; rows up to `laidOutUpTo` count as laid out.
class RecordingScrollController : public ScrollToIndexController
{
public:
    struct Call
    {
        int index;
        AutoScrollPosition position;
        std::optional<std::chrono::milliseconds> duration;
    };

    QCoro::Task<> scrollToIndex(int index, AutoScrollPosition preferPosition,
                                std::optional<std::chrono::milliseconds> duration) override
    {
        calls.push_back({ index, preferPosition, duration });
        co_return;
    }
    bool isIndexStateInLayoutRange(int index) const override { return index >= 0 && index <= laidOutUpTo; }

    std::vector<Call> calls;
    int laidOutUpTo = 1000;
};

} // namespace tree_fixtures
