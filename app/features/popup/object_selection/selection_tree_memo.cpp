/*
 * Compares the sources of picker trees and keeps a few built trees by key. A lookup with find
 * succeeds only while the sources match, whereas latest hands back tree and sources regardless, so
 * that a caller can test them with differsOnlyIn. Entries come in through keep, which leaves at
 * most one per key and passes the trees it drops to releaseOffThread.
 */
#include "features/popup/object_selection/selection_tree_memo.h"

#include "core/common/release_off_thread.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

bool sameOrder(const QVSorting &a, const QVSorting &b)
{
    return a.type == b.type && a.listItems == b.listItems && a.state == b.state;
}

bool sameSortings(const std::optional<SelectionDataHelperMixin::Sortings> &a,
                  const std::optional<SelectionDataHelperMixin::Sortings> &b)
{
    // Two absent sets are equal, but an absent set differs from an empty one.
    if (!a || !b)
        return !a && !b;
    if (a->size() != b->size())
        return false;
    // With equal sizes, finding each key of a in b proves that both hold the same keys, so b need
    // not be walked too.
    for (auto it = a->cbegin(); it != a->cend(); ++it) {
        const auto other = b->constFind(it.key());
        if (other == b->cend() || !sameOrder(it.value(), other.value()))
            return false;
    }
    return true;
}

} // namespace

bool SelectionTreeSources::isSameAs(const SelectionTreeSources &other) const
{
    if (m_lists.size() != other.m_lists.size())
        return false;
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        // Compares address and length, not content: an equal list in other storage counts as
        // changed.
        if (m_lists.at(i).data != other.m_lists.at(i).data || m_lists.at(i).size != other.m_lists.at(i).size)
            return false;
    }
    return sameSortings(m_sortings, other.m_sortings);
}

bool SelectionTreeSources::differsOnlyIn(const SelectionTreeSources &other, qsizetype index) const
{
    if (m_lists.size() != other.m_lists.size() || index >= m_lists.size())
        return false;
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        if (i != index &&
            (m_lists.at(i).data != other.m_lists.at(i).data ||
             m_lists.at(i).size != other.m_lists.at(i).size))
            return false;
    }
    // The stored orders get no exemption: a change there gives false whatever the index is.
    return sameSortings(m_sortings, other.m_sortings);
}

SelectionTreeMemo::SelectionTreeMemo(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SelectionTreeMemo"));
}

SelectionTreeMemo::~SelectionTreeMemo()
{
    // Trees of many thousand nodes take longer than a frame to free.
    releaseOffThread(std::move(m_entries));
}

SelectionTreeMemo *SelectionTreeMemo::of(DataChangeNotifier *changes)
{
    if (!changes)
        return nullptr;
    if (auto *memo = changes->findChild<SelectionTreeMemo *>(QString(), Qt::FindDirectChildrenOnly))
        return memo;
    return new SelectionTreeMemo(changes);
}

std::optional<SelectionTree> SelectionTreeMemo::find(const QString &key,
                                                     const SelectionTreeSources &sources) const
{
    for (const Entry &entry : m_entries) {
        // There is one entry per key, so the first match decides and the search ends even when its
        // sources differ.
        if (entry.key == key)
            return entry.sources.isSameAs(sources) ? std::optional(entry.tree) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<SelectionTreeMemo::Kept> SelectionTreeMemo::latest(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return Kept { entry.sources, entry.tree };
    }
    return std::nullopt;
}

void SelectionTreeMemo::keep(const QString &key, SelectionTreeSources sources, SelectionTree tree)
{
    QList<Entry> gone;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key) {
            gone.append(m_entries.takeAt(i));
            break;
        }
    }
    // Replacing a key has just freed a place, so only a new key in a full memo pushes out the
    // entry kept longest ago. Being found does not move an entry back.
    if (m_entries.size() >= kKeptTrees)
        gone.append(m_entries.takeFirst());
    m_entries.append({ key, std::move(sources), std::move(tree) });
    if (!gone.isEmpty())
        releaseOffThread(std::move(gone));
}
