#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <typeindex>

// Results of reads kept for one data version of the database (SqlWorker::dataVersion): while the
// version stays, the same read gives the same result, so a second read of it is a look-up. The
// first read at a newer version drops everything kept before. Used on the thread that uses the
// data source only.
class ReadMemo
{
public:
    // The result kept under `key` at `version`, if any.
    template<typename T> std::optional<T> find(quint64 version, const QString &key)
    {
        moveTo(version);
        if (version != m_version)
            return std::nullopt;
        const auto found = m_entries.constFind(key);
        if (found == m_entries.cend() || found->type != std::type_index(typeid(T)))
            return std::nullopt;
        return *std::static_pointer_cast<const T>(found->value);
    }

    // Keeps `value`, read at `version` (taken before the read began), unless the data moved on
    // meanwhile: a read that overlapped a write may hold either side of it.
    template<typename T> void keep(quint64 version, quint64 versionAfter, const QString &key, T value)
    {
        moveTo(versionAfter);
        if (version != versionAfter || version != m_version)
            return;
        if (m_entries.size() >= kMaxEntries)
            m_entries.clear();
        m_entries.insert(key, { std::type_index(typeid(T)), std::make_shared<const T>(std::move(value)) });
    }

    qsizetype size() const { return m_entries.size(); }

private:
    // Enough for every list, tree and count of a few open screens; past it the memo starts again.
    static constexpr qsizetype kMaxEntries = 64;

    struct Entry
    {
        std::type_index type;
        std::shared_ptr<const void> value;
    };

    void moveTo(quint64 version)
    {
        if (version > m_version) {
            m_entries.clear();
            m_version = version;
        }
    }

    quint64 m_version = 0;
    QHash<QString, Entry> m_entries;
};
