#pragma once

#include "features/popup/object_selection/selection_data_helper_mixin.h"

#include <QtCore/QObject>

class DataChangeNotifier;

// What one picker tree was built from: the object lists the data source handed out, known by
// identity (the data source hands out the same list while its tables are not written), and the
// stored orders by value.
class SelectionTreeSources
{
public:
    template<typename T> void add(const QList<T> &list)
    {
        // The copy keeps the list's storage alive, so no other list can take its address.
        m_lists.append({ list.constData(), list.size(), std::make_shared<const QList<T>>(list) });
    }
    void setSortings(std::optional<SelectionDataHelperMixin::Sortings> sortings)
    {
        m_sortings = std::move(sortings);
    }
    bool isSameAs(const SelectionTreeSources &other) const;
    // Whether only the list at `index` may differ from `other`'s.
    bool differsOnlyIn(const SelectionTreeSources &other, qsizetype index) const;
    // The list added at `index` as a list of T.
    template<typename T> const QList<T> &list(qsizetype index) const
    {
        return *std::static_pointer_cast<const QList<T>>(m_lists.at(index).kept);
    }

private:
    struct List
    {
        const void *data;
        qsizetype size;
        std::shared_ptr<const void> kept;
    };
    QList<List> m_lists;
    std::optional<SelectionDataHelperMixin::Sortings> m_sortings;
};

// The picker trees of one program, kept for as long as the objects they were built from: a picker
// opened again over the same folders and projects takes the tree built before instead of building
// tens of thousands of nodes again. A kept tree never changes; each picker shows nodes of its own
// over it (SelectionViewTree). A tree made over from an older one after a write shares that one's
// untouched nodes, whose parent links then lead into the newer tree: only the newest tree of a key
// is walked upwards (a picker looks up its chosen rows as it opens). It belongs to the program's
// hub of data changes and ends with it.
class SelectionTreeMemo final : public QObject
{
    Q_OBJECT

public:
    // The memo of the program with this hub, made on first use; null without a hub.
    static SelectionTreeMemo *of(DataChangeNotifier *changes);
    ~SelectionTreeMemo() override;

    // The tree kept under `key` when it was built from the same sources.
    std::optional<SelectionTree> find(const QString &key, const SelectionTreeSources &sources) const;
    void keep(const QString &key, SelectionTreeSources sources, SelectionTree tree);
    // The tree kept under `key` with its sources, whatever they were.
    struct Kept
    {
        SelectionTreeSources sources;
        SelectionTree tree;
    };
    std::optional<Kept> latest(const QString &key) const;

private:
    explicit SelectionTreeMemo(QObject *parent);

    // A few kinds of picker (projects, folders for one edited folder, contexts) at a time.
    static constexpr qsizetype kKeptTrees = 4;
    struct Entry
    {
        QString key;
        SelectionTreeSources sources;
        SelectionTree tree;
    };
    QList<Entry> m_entries; // the most recently kept last
};
