#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <initializer_list>

// A set that remembers the order in which its elements were first inserted. Inserting an element
// that is already present leaves it where it is.
template<typename T> class InsertionOrderedSet
{
public:
    InsertionOrderedSet() = default;
    InsertionOrderedSet(std::initializer_list<T> values)
    {
        for (const T &value : values)
            insert(value);
    }
    template<typename Range> static InsertionOrderedSet fromRange(const Range &values)
    {
        InsertionOrderedSet result;
        for (const auto &value : values)
            result.insert(value);
        return result;
    }

    // Returns whether the element was added.
    bool insert(const T &value)
    {
        if (m_index.contains(value))
            return false;
        m_index.insert(value);
        m_values.append(value);
        return true;
    }
    bool remove(const T &value)
    {
        if (!m_index.remove(value))
            return false;
        m_values.removeOne(value);
        return true;
    }
    void clear()
    {
        m_index.clear();
        m_values.clear();
    }

    bool contains(const T &value) const { return m_index.contains(value); }
    bool isEmpty() const { return m_values.isEmpty(); }
    qsizetype size() const { return m_values.size(); }
    // The elements in insertion order.
    const QList<T> &values() const { return m_values; }

    typename QList<T>::const_iterator begin() const { return m_values.cbegin(); }
    typename QList<T>::const_iterator end() const { return m_values.cend(); }

    // Same elements in the same order.
    friend bool operator==(const InsertionOrderedSet &a, const InsertionOrderedSet &b)
    {
        return a.m_values == b.m_values;
    }

private:
    QList<T> m_values;
    QSet<T> m_index;
};
