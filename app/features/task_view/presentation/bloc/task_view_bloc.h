#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/util/data_change.h"
#include "core/presentation/bloc/bloc.h"
#include "features/task_view/domain/task_view_dependencies.h"
#include "features/task_view/presentation/bloc/task_view_event.h"
#include "features/task_view/presentation/bloc/task_view_state.h"

#include <QtCore/QDateTime>

#include <memory>
#include <optional>

class GetTaskInfoUseCase;

// The state holder of the task card: reads the task (or the occurrence of `date`) and carries out
// the card's commands, then reads again. It re-reads on every data-change broadcast except those of
// timings; requests that arrive while a read waits merge into that read.
class TaskViewBloc : public Bloc<TaskViewEvent, TaskViewState>
{
    Q_OBJECT

public:
    TaskViewBloc(TaskViewDependencies services, std::optional<QDateTime> date, QString taskUuid,
                 QObject *parent = nullptr);
    ~TaskViewBloc() override;

    // Stops listening to the broadcasts, then closes the holder.
    void close();

    const QString &taskUuid() const { return m_taskUuid; }
    const std::optional<QDateTime> &date() const { return m_date; }
    // The task info of the last completed read.
    const std::shared_ptr<const TaskInfo> &taskInfo() const { return m_taskInfo; }
    // How many reads ran so far.
    int readCount() const { return m_readCount; }
    // Also while a read asked for by a change waits for its turn of the event loop.
    bool isBusy() const override { return m_changeReadPending || Bloc::isBusy(); }

protected:
    QCoro::Task<> onEvent(TaskViewEvent event) override;

private:
    // Whether the change may alter what the card shows.
    bool concerns(const DataChange &change) const;
    void requestData();
    const GetTaskInfoUseCase &getTaskInfo();
    QCoro::Task<> readData();
    // Reads again and emits a copy of the state as it stood before the read.
    QCoro::Task<> readAgain(bool clearOverdueRepetitions = false);
    void broadcastTask();
    QCoro::Task<> toggleCompletion(TaskViewToggleCompletionEvent event);
    QCoro::Task<> changeDate(TaskViewDateTimeChangedEvent event);
    QCoro::Task<> activate();
    QCoro::Task<> attach(QList<PlatformFileData> files, AttachedFileType type);
    QCoro::Task<> changeResources(TaskViewResourceChange change);
    QCoro::Task<> handleDroppedFiles(QList<PlatformFileData> files);
    QCoro::Task<> setStatus(QVObjectStatus status);

    TaskViewDependencies m_services;
    std::optional<QDateTime> m_date;
    QString m_taskUuid;
    std::unique_ptr<GetTaskInfoUseCase> m_getTaskInfo;
    std::shared_ptr<const TaskInfo> m_taskInfo;
    QMetaObject::Connection m_listening;
    int m_readCount = 0;
    bool m_changeReadPending = false;
};
