#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <optional>

// What one committed write changed: the object kinds it touched and, per kind, the uuids it wrote.
// Above `uuidCap` uuids of a kind (or when the writer cannot tell) the kind is marked "many" and a
// listener re-reads everything it shows of that kind. A local write and a sync announce the same way.
class DataChange
{
public:
    static constexpr qsizetype uuidCap = 256;

    DataChange() = default;
    // A write of `kind` whose uuids are not known: "many".
    explicit DataChange(QVObjectType kind, EventType event = EventType::none)
        : m_event(event)
    {
        markMany(kind);
    }
    DataChange(QVObjectType kind, const QString &uuid, EventType event = EventType::none)
        : m_event(event)
    {
        add(kind, uuid);
    }

    void add(QVObjectType kind, const QString &uuid)
    {
        auto &entry = m_kinds[index(kind)];
        entry.touched = true;
        if (entry.many)
            return;
        entry.uuids.insert(uuid);
        if (entry.uuids.size() > uuidCap)
            markMany(kind);
    }
    void markMany(QVObjectType kind)
    {
        auto &entry = m_kinds[index(kind)];
        entry.touched = true;
        entry.many = true;
        entry.uuids.clear();
    }
    // Adds what `other` changed to this change.
    void merge(const DataChange &other)
    {
        for (std::size_t i = 0; i < m_kinds.size(); ++i) {
            const auto &theirs = other.m_kinds[i];
            if (!theirs.touched)
                continue;
            const auto kind = static_cast<QVObjectType>(i);
            if (theirs.many) {
                markMany(kind);
                continue;
            }
            for (const auto &uuid : theirs.uuids)
                add(kind, uuid);
        }
        if (m_event == EventType::none)
            m_event = other.m_event;
        m_fromSync = m_fromSync && other.m_fromSync;
    }

    bool isEmpty() const
    {
        for (const auto &entry : m_kinds)
            if (entry.touched)
                return false;
        return true;
    }
    bool touches(QVObjectType kind) const { return m_kinds[index(kind)].touched; }
    // The kinds touched, in the order of the enumeration.
    QList<QVObjectType> kinds() const
    {
        QList<QVObjectType> touched;
        for (std::size_t i = 0; i < m_kinds.size(); ++i)
            if (m_kinds[i].touched)
                touched.append(static_cast<QVObjectType>(i));
        return touched;
    }
    // Whether the uuids of `kind` are too many (or unknown) to list; false for an untouched kind.
    bool isMany(QVObjectType kind) const { return m_kinds[index(kind)].many; }
    // The uuids written of `kind`: empty when untouched, nullopt when "many".
    std::optional<QSet<QString>> uuids(QVObjectType kind) const
    {
        const auto &entry = m_kinds[index(kind)];
        if (entry.many)
            return std::nullopt;
        return entry.uuids;
    }
    EventType event() const { return m_event; }
    void setEvent(EventType event) { m_event = event; }
    // Whether a sync run wrote it (what arrived from the cloud), not a local edit to send there.
    bool isFromSync() const { return m_fromSync; }
    void setFromSync(bool fromSync) { m_fromSync = fromSync; }

private:
    struct Entry
    {
        bool touched = false;
        bool many = false;
        QSet<QString> uuids;
    };
    static std::size_t index(QVObjectType kind) { return static_cast<std::size_t>(kind); }

    std::array<Entry, QVEnumTraits<QVObjectType>::names.size()> m_kinds {};
    EventType m_event = EventType::none;
    bool m_fromSync = false;
};
