#pragma once

#include "core/domain/sync/server_clock.h"
#include "core/domain/util/data_change.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DataSource;
class SyncConfig;
class QVChecklist;
class QVObject;
class QVTask;
template<typename Object> struct ReceivedObject;

// Writes a downloaded reply (full, delta, a poll's result or one refetched object) into the local
// database, in one transaction per reply.
//
// Members are applied in the order "file_folders", "resources", "folders", "contexts",
// "projects", "tasks", "events", "timings", "checklist_items"; folders, contexts and attachment
// folders are ordered so that parents come before their children. For every record the newer
// change date wins: a local object changed later than the received one stays untouched (and is
// uploaded by the same run when unsynchronised), and so does an unsynchronised one changed in the
// same second (a delta brings back this device's own last upload). The rule is decided on the received change
// date before any repair, so a repair never lets an older record overwrite a newer local edit. A winning
// record is repaired when its parent is missing or circular, when it is completed without a
// completion date, or when its recurrence dates are inconsistent; a repaired record stays
// unsynchronised with the union of the repairs' field names and goes back to the server. Any
// record that cannot be read fails the whole reply and nothing of it is kept.
class ServerDataHandler
{
public:
    ServerDataHandler(std::shared_ptr<DataSource> dataSource, std::shared_ptr<SyncConfig> syncConfig);

    // A reply that is not a JSON object is ignored.
    QCoro::Task<> serverData(QJsonValue reply);
    // What the replies committed since the last call wrote locally (deletions are writes of the
    // deleted state); a reply that failed wrote nothing.
    DataChange takeApplied() { return std::exchange(m_applied, {}); }
    // Adds what another step of the run wrote locally (the repairs of a refused upload).
    void noteWritten(const DataChange &change) { m_applied.merge(change); }

    // The records of one list ordered by the depth of their parent within the list; records
    // without a parent first.
    static QJsonArray sortedByParentLevel(const QJsonArray &records);

private:
    QCoro::Task<> apply(QJsonObject reply, std::shared_ptr<DataSource> source);
    template<typename Object> QCoro::Task<> applyList(QJsonArray records, std::shared_ptr<DataSource> source);
    template<typename Object>
    QCoro::Task<> applyChunk(std::vector<ReceivedObject<Object>> &objects, size_t begin, size_t end,
                             bool removesDuplicates, std::shared_ptr<DataSource> source);
    QCoro::Task<> applyEvents(QJsonArray records, std::shared_ptr<DataSource> source);

    // `breadcrumb` is the stored chain of the object's parent when the caller knows it.
    template<typename Object>
    QCoro::Task<> repair(Object &object, std::optional<QStringList> breadcrumb,
                         std::shared_ptr<DataSource> source);
    QCoro::Task<> repairParent(QVObject &object, std::optional<QStringList> breadcrumb,
                               std::shared_ptr<DataSource> source);
    QCoro::Task<> repairCompletion(QVObject &object, std::optional<QDateTime> &completionDate,
                                   QDateTime receivedChange);
    // A link to a context this device does not hold (not in `known`) is left out (and logged); the
    // object stays.
    template<typename Object>
    static void dropUnknownContexts(Object &object, const QHash<QString, qint64> &known);
    QCoro::Task<> repairRecurrence(QVTask &task);
    QCoro::Task<> removeUnsentDuplicates(QVChecklist item, std::shared_ptr<DataSource> source);
    // Makes each task's attachment links (task id, the record's "resources" list) match its list;
    // the ids of the tasks whose links changed.
    QCoro::Task<QSet<qint64>> reconcileResourceLinks(std::vector<std::pair<qint64, QJsonArray>> lists,
                                                     std::shared_ptr<DataSource> source);

    std::shared_ptr<DataSource> m_dataSource;
    ServerClock m_clock;
    // What the reply being applied wrote, kept only when its transaction commits.
    DataChange m_applying;
    DataChange m_applied;
};
