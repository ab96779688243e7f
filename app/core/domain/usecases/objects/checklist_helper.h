#pragma once

#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_task.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class Repositories;
class TransactionRunner;

// The checklist of one occurrence of a task. A one-off task's items have no day; a recurring task
// keeps one checklist per occurrence day, each with its own stored order (list type checklist,
// list id `sortingListId`). A new occurrence is seeded with a copy of the checklist worked on
// last. Reads go through the runner's plain repositories; seeding and saving are one transaction
// each, their order included.
class ChecklistHelper
{
public:
    explicit ChecklistHelper(std::shared_ptr<TransactionRunner> transactions);

    // The task's uuid, or for an occurrence the uuid, "_" and the day as ddMMyyyy.
    static QString sortingListId(const QString &taskUuid, const std::optional<QDateTime> &day);

    // The rows of the occurrence on `day` (for a recurring task without a day, the first one
    // without completion or skip) in display order; empty for a missing or inactive task. With
    // `canCopyChecklists` an occurrence that never had items is seeded first.
    QCoro::Task<QList<ChecklistItemData>> getChecklistsInfo(std::optional<QVTask> task,
                                                            std::optional<QDateTime> day,
                                                            bool canCopyChecklists = false) const;
    // Seeds the occurrence on `day` with unticked copies of the last worked checklist, in its
    // order (a manual order is stored for the day too), and gives their rows. An occurrence that
    // has items by now keeps them; a task that is not stored gets none.
    QCoro::Task<QList<ChecklistItemData>> copyChecklistTo(QVTask task, QDateTime day) const;
    // `copyChecklistTo` inside a transaction the caller holds (`tx` from its TransactionRunner
    // action).
    static QCoro::Task<QList<ChecklistItemData>> copyChecklistToIn(Repositories &tx, QString taskUuid,
                                                                   QDateTime day);
    // The items the edited rows stand for, on `taskDate`.
    QCoro::Task<QList<QVChecklist>> mapToChecklists(QList<ChecklistItemData> rows, QVTask task,
                                                    std::optional<QDateTime> taskDate) const;
    // Stores an edited checklist: the edited items, the stored ones left out as deleted, and a
    // non-empty `sortOrder` as the occurrence's manual order. `taskTypeChanged` (one-off to
    // recurring or back) compares with the items of `oldTaskDate` (now recurring) or `openedDate`
    // and deletes all the task's items first.
    QCoro::Task<> saveChecklists(QList<QVChecklist> items, QStringList sortOrder, QVTask task,
                                 std::optional<QDateTime> date, qint64 taskId,
                                 std::optional<QDateTime> oldTaskDate, std::optional<QDateTime> openedDate,
                                 bool taskTypeChanged = false) const;

    // `mapToChecklists` with the change date given.
    static QList<QVChecklist> toChecklists(const QList<ChecklistItemData> &rows, const QString &taskUuid,
                                           const std::optional<QDateTime> &taskDate, const QDateTime &now);
    // `saveChecklists` inside the caller's transaction (`tx` from its TransactionRunner action);
    // whether it wrote any checklist row.
    static QCoro::Task<bool>
    saveChecklistsIn(Repositories &tx, QList<QVChecklist> items, QStringList sortOrder, QVTask task,
                     std::optional<QDateTime> date, qint64 taskId, std::optional<QDateTime> oldTaskDate,
                     std::optional<QDateTime> openedDate, bool taskTypeChanged = false);

private:
    std::shared_ptr<TransactionRunner> m_transactions;
};
