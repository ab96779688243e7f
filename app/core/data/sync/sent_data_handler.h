#pragma once

#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"

#include <QtCore/QJsonValue>
#include <qcoro/qcorotask.h>

#include <memory>

class DataSource;

// The objects that one upload body carried, by kind.
struct SentDataBatch
{
    QList<QVFolder> folders;
    QList<QVContext> contexts;
    QList<QVProject> projects;
    QList<QVTask> tasks;
    QList<QVEvent> events;
    QList<QVTiming> timings;
    QList<QVChecklist> checklists;
    QList<QVResource> resources;
    QList<QVFileFolder> fileFolders;
};

// Applies the server's answer to an upload (or the error body of a refused one): every object the
// answer does not name is accepted, and an accepted object is marked synchronised only while the
// stored object still equals the one that was sent (change date, record and changed fields), so
// an edit made during the upload goes out with the next run, even one in the same second. Events are marked
// by their hash whatever the answer says.
class SentDataHandler
{
public:
    explicit SentDataHandler(std::shared_ptr<DataSource> dataSource);

    // A reply that is not a JSON object counts as an empty one.
    QCoro::Task<> sentData(SentDataBatch batch, QJsonValue reply);

private:
    static QCoro::Task<> mark(SentDataBatch batch, QSet<QString> excluded,
                              std::shared_ptr<DataSource> source);

    std::shared_ptr<DataSource> m_dataSource;
};
