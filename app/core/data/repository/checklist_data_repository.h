/*
 * Declares checklist storage that reaches its rows through one shared data source and hands each
 * result back as a QCoro task to be awaited. It carries no clock, unlike the context and file
 * folder repositories, so the transaction runner builds it from a data-source handle alone.
 */
#pragma once

#include "core/domain/repository/checklist_repository.h"

#include <memory>

class DataSource;

// ChecklistRepository over the data source.
class ChecklistDataRepository final : public ChecklistRepository
{
public:
    // Whatever is passed here decides where the work goes: the plain data source, or the handle of
    // a running transaction.
    explicit ChecklistDataRepository(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<QList<QVChecklist>> getChecklistsByParent(qint64 taskId, std::optional<QDateTime> taskDate,
                                                          QList<QVObjectState> states) override;
    QCoro::Task<std::optional<QDateTime>> getLatestTaskDate(qint64 taskId,
                                                            QList<QVObjectState> states) override;
    QCoro::Task<QHash<qint64, QList<QVChecklist>>>
    getChecklistsByTasks(QList<ChecklistCountRequest> requests) override;
    // Shares its name with the overload above; the extra list of states is what selects this one.
    QCoro::Task<QHash<qint64, QList<QVChecklist>>> getChecklistsByTasks(QList<ChecklistCountRequest> requests,
                                                                        QList<QVObjectState> states) override;
    QCoro::Task<QHash<qint64, qint64>> getChecklistItemCountMap(QList<ChecklistCountRequest> requests,
                                                                bool queryForRecurringTasks) override;
    QCoro::Task<qint64> getChecklistItemCount(qint64 taskId, bool queryForRecurringTasks,
                                              QList<QVObjectState> states) override;
    QCoro::Task<> deleteAllChecklists(qint64 taskId) override;
    QCoro::Task<std::optional<QVChecklist>> getChecklist(QString uuid) override;
    QCoro::Task<qint64> saveChecklist(QVChecklist checklist) override;
    QCoro::Task<> saveChecklists(QList<QVChecklist> items) override;

    // The object comes by reference, so keep it alive until the task has finished.
    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;
    QCoro::Task<std::optional<QVChecklist>> getObject(QString uuid) override;
    QCoro::Task<std::optional<QVChecklist>> getObjectById(qint64 internalId) override;
    QCoro::Task<QList<QVChecklist>> getObjectsByUuids(QStringList uuids) override;

private:
    // Shared ownership keeps the data source alive at least as long as this repository.
    std::shared_ptr<DataSource> m_dataSource;
};
