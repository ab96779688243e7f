#pragma once

#include "core/common/required.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/util/data_change.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class DataSource;
class SyncConfig;
class QVObject;

struct ErrorHandlerResult
{
    // A repair changed local data that the next send must carry.
    bool extraSendRequired = false;
    // What the repairs may have written: the kinds of the refused objects, of their parents and of
    // their contexts, each as many, since a repair can reach an object's contents and its links.
    DataChange written;
};

// Repairs the local data after the server refused objects of an upload with a protocol error. The
// reply lists refused objects by kind ("folders", "contexts", "projects", "tasks", "events",
// "timings", "checklistitems"), each with a numeric code; every entry is read before the first
// repair, so a malformed reply (UnknownProtocolError) changes nothing. Repairs run one after
// another in kind order and write one save at a time.
class ApiErrorHandler
{
public:
    enum class Code {
        updateObject = 0,
        parentMissing = 1,
        deadParent = 2,
        timeMachine = 3,
        contextMissing = 4,
        deadContext = 5,
        crippledObject = 6,
        scleroticClient = 7,
        strayEvent = 8,
        strayTiming = 9,
        strayChecklistItem = 10,
    };

    struct Dependencies
    {
        // Asks the server for one object and applies it as server data.
        std::function<QCoro::Task<>(QVObjectType, QString)> refetch;
        // Asks the server's time anew and stores the difference.
        std::function<QCoro::Task<>()> requestServerTime;
    };

    ApiErrorHandler(std::shared_ptr<DataSource> dataSource, std::shared_ptr<SyncConfig> syncConfig,
                    Dependencies services);

    QCoro::Task<ErrorHandlerResult> handle(QJsonObject errorBody);

private:
    struct Entry
    {
        Code code;
        QString uuid;
        QVObjectType kind;
        QJsonObject element;
    };

    static QList<Entry> parse(const QJsonObject &errorBody);
    QCoro::Task<> repair(Entry entry);

    QCoro::Task<std::shared_ptr<QVObject>> entryObject(Entry entry);
    QCoro::Task<QDateTime> now();
    // Not synchronised, changed now, and saved with every field.
    QCoro::Task<> resendWhole(std::shared_ptr<QVObject> object);
    // Saves through the kind's repository: not synchronised, changed now, with its cascades.
    QCoro::Task<> saveThroughRepository(std::shared_ptr<QVObject> object);

    QCoro::Task<> parentMissing(Entry entry);
    QCoro::Task<> deadParent(Entry entry);
    QCoro::Task<> timeMachine(Entry entry);
    QCoro::Task<> contextMissing(Entry entry);
    QCoro::Task<> deadContext(Entry entry);
    QCoro::Task<> crippledObject(Entry entry);
    QCoro::Task<> strayEvent(Entry entry);
    QCoro::Task<> strayTiming(Entry entry);
    QCoro::Task<> strayChecklistItem(Entry entry);

    Required<DataSource> m_dataSource;
    ServerClock m_clock;
    Dependencies m_services;
    bool m_extraSendRequired = false;
};
