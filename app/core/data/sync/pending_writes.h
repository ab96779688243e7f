#pragma once

#include "core/data/datasource/data_source.h"

#include <QtCore/QJsonArray>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// A received record read into its object, with the attachment list a task record carries.
template<typename Object> struct ReceivedObject
{
    Object object;
    std::optional<QJsonArray> resources;
};

// The records of one chunk that won and wait to be written, written in one call.
template<typename Object> class PendingWrites
{
public:
    explicit PendingWrites(std::vector<ReceivedObject<Object>> &objects)
        : m_objects(objects)
    { }

    void add(size_t index)
    {
        m_pending.push_back(index);
        m_written.insert(m_objects[index].object.uuid);
    }
    // Whether a read made before the chunk's writes may be out of date for these uuids.
    bool touches(const QString &uuid) const { return m_written.contains(uuid); }
    bool touchesAny(const QStringList &uuids) const
    {
        return std::any_of(uuids.cbegin(), uuids.cend(),
                           [this](const QString &uuid) { return m_written.contains(uuid); });
    }

    // Writes what waits, and keeps the attachment lists to reconcile with the new ids.
    QCoro::Task<> flush(std::shared_ptr<DataSource> source)
    {
        if (m_pending.empty())
            co_return;
        QList<const QVBaseObject *> rows;
        rows.reserve(qsizetype(m_pending.size()));
        for (size_t index : m_pending)
            rows.append(&m_objects[index].object);
        const QVObjectType type = m_objects[m_pending.front()].object.objectType();
        const QList<qint64> ids = co_await source->saveObjects(type, rows);
        for (size_t i = 0; i < m_pending.size(); ++i) {
            if (const std::optional<QJsonArray> &resources = m_objects[m_pending[i]].resources)
                m_resourceLists.emplace_back(ids.at(qsizetype(i)), *resources);
        }
        m_pending.clear();
    }

    std::vector<std::pair<qint64, QJsonArray>> &resourceLists() { return m_resourceLists; }

private:
    std::vector<ReceivedObject<Object>> &m_objects;
    std::vector<size_t> m_pending;
    QSet<QString> m_written;
    std::vector<std::pair<qint64, QJsonArray>> m_resourceLists;
};
