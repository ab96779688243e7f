#pragma once

#include "core/data/database/object_kind.h"
#include "core/data/datasource/data_source.h"
#include "core/data/mapper/row_mappers.h"
#include "core/data/sync/stored_row.h"
#include "core/domain/util/data_change.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QSet>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

// A received record read into its object, with the attachment list a task record carries.
template<typename Object> struct ReceivedObject
{
    Object object;
    std::optional<QJsonArray> resources;
};

// The records of one chunk that won and wait to be written, written in one call. A record with a
// stored row is written as what differs from that row (see StoredRow), and not at all when nothing
// does. The uuids of what is written go into `written`.
template<typename Object> class PendingWrites
{
public:
    PendingWrites(std::vector<ReceivedObject<Object>> &objects, DataChange &written)
        : m_objects(objects)
        , m_written(written)
    { }

    // `stored` is the object's row as read in the same transaction since the last write of it; null
    // writes the whole object.
    void add(size_t index, std::shared_ptr<const StoredRow> stored)
    {
        m_pending.push_back({ index, std::move(stored) });
        m_added.insert(m_objects[index].object.uuid);
    }
    // Whether a read made before the chunk's writes may be out of date for these uuids.
    bool touches(const QString &uuid) const { return m_added.contains(uuid); }
    bool touchesAny(const QStringList &uuids) const
    {
        return std::any_of(uuids.cbegin(), uuids.cend(),
                           [this](const QString &uuid) { return m_added.contains(uuid); });
    }

    // Writes what waits, and keeps the attachment lists to reconcile with the new ids.
    QCoro::Task<> flush(std::shared_ptr<DataSource> source)
    {
        if (m_pending.empty())
            co_return;
        std::vector<Write> rows = co_await planWrites();
        std::vector<ObjectRow> written;
        for (Write &write : rows) {
            if (write.row)
                written.push_back(std::move(*write.row));
        }
        const QList<qint64> ids = written.empty()
            ? QList<qint64>()
            : co_await source->saveObjectRows(ObjectKind<Object>::type, std::move(written));
        qsizetype next = 0;
        for (size_t i = 0; i < m_pending.size(); ++i) {
            const qint64 id = rows[i].row ? ids.at(next++) : rows[i].unchangedId;
            const ReceivedObject<Object> &received = m_objects[m_pending[i].index];
            if (rows[i].row)
                m_written.add(ObjectKind<Object>::type, received.object.uuid);
            if (received.resources) {
                m_resourceLists.emplace_back(id, *received.resources);
                m_uuidOfId.insert(id, received.object.uuid);
            }
        }
        m_pending.clear();
    }

    std::vector<std::pair<qint64, QJsonArray>> &resourceLists() { return m_resourceLists; }
    // The uuid of an object of the attachment lists, by its id.
    QString uuidOf(qint64 id) const { return m_uuidOfId.value(id); }

private:
    struct Pending
    {
        size_t index;
        std::shared_ptr<const StoredRow> stored;
    };
    // The row to write, or none when the stored row already holds the object (then its id).
    struct Write
    {
        std::optional<ObjectRow> row;
        qint64 unchangedId = 0;
    };

    // The row maps are made and compared off the UI thread; the objects stay alive meanwhile.
    QCoro::Task<std::vector<Write>> planWrites() const
    {
        std::vector<std::pair<const Object *, std::shared_ptr<const StoredRow>>> inputs;
        inputs.reserve(m_pending.size());
        for (const Pending &pending : m_pending)
            inputs.emplace_back(&m_objects[pending.index].object, pending.stored);
        std::pair<std::vector<Write>, std::exception_ptr> planned =
            co_await QtConcurrent::run([inputs = std::move(inputs)] {
                std::pair<std::vector<Write>, std::exception_ptr> result;
                try {
                    const ObjectTable &table = objectTableOf<Object>();
                    result.first.reserve(inputs.size());
                    for (const auto &[object, stored] : inputs) {
                        ObjectRow row { RowMapper<Object>::toRow(*object), {} };
                        if constexpr (std::is_base_of_v<QVContextsContainer, Object>)
                            row.contextUuids = object->contextUuids;
                        Write write;
                        write.row = stored ? stored->changesOf(std::move(row), table) : std::move(row);
                        if (!write.row)
                            write.unchangedId = object->internalId.value_or(0);
                        result.first.push_back(std::move(write));
                    }
                } catch (...) {
                    result.second = std::current_exception();
                }
                return result;
            });
        if (planned.second)
            std::rethrow_exception(planned.second);
        co_return std::move(planned.first);
    }

    std::vector<ReceivedObject<Object>> &m_objects;
    DataChange &m_written;
    std::vector<Pending> m_pending;
    QSet<QString> m_added;
    std::vector<std::pair<qint64, QJsonArray>> m_resourceLists;
    QHash<qint64, QString> m_uuidOfId;
};
