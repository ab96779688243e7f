#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/task_info.h"
#include "features/task_view/domain/repetition_info_getter_mixin.h"
#include "features/task_view/domain/task_view_dependencies.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

class QVTask;

// The task was not found (deleted meanwhile).
class TaskInfoNotFoundException : public QVException
{
public:
    using QVException::QVException;
};

// Reads everything the task card shows of one task, or of one occurrence of a recurring task:
// the occurrence of `date`, else (and once a counted rule has ended) the first open one.
class GetTaskInfoUseCase : public RepetitionInfoGetterMixin
{
public:
    GetTaskInfoUseCase(TaskViewDependencies services, QString taskUuid,
                       std::optional<QDateTime> date = std::nullopt);

    // Fails with TaskInfoNotFoundException for a missing task; any failing read ends the call.
    QCoro::Task<TaskInfo> call() const;

    const QString &taskUuid() const { return m_taskUuid; }
    const std::optional<QDateTime> &date() const { return m_date; }

    // Whether the shown name's extension is one of the picture / playable video extensions.
    static bool isImageName(const QString &fileName);
    static bool isVideoName(const QString &fileName);

private:
    // The task's attachments of every kind, in stored order.
    QCoro::Task<QList<ResourceFileContainer>> attachments(qint64 taskId) const;
    QCoro::Task<std::optional<QString>> remindersTitle(QVTask task, QDateTime now) const;
    QCoro::Task<QList<LinkedObjectInfo>> contexts(QStringList uuids) const;

    TaskViewDependencies m_services;
    QString m_taskUuid;
    std::optional<QDateTime> m_date;
};
