#pragma once

#include "core/domain/model/task_info.h"
#include "core/presentation/bloc/bloc.h"
#include "features/edit/checklist/checklist_state.h"

#include <QtCore/QDateTime>

#include <memory>
#include <optional>

class DataChangeNotifier;
class TransactionRunner;

// The state holder of the checklist page: the checklist of one task, or of one occurrence day of a
// recurring task. Nothing is written before `ChecklistSave`; the page saves once, and a save asked
// for runs to its end after the page is gone (`release`).
//
// The item in the text field is never lost: taking another item puts it back into the list first,
// and saving stores it last. Items without text are never added or saved.
class ChecklistBloc : public Bloc<ChecklistEvent, ChecklistState>
{
    Q_OBJECT

public:
    ChecklistBloc(std::shared_ptr<TransactionRunner> transactions,
                  std::shared_ptr<DataChangeNotifier> changes, std::optional<TaskInfo> taskInfo,
                  std::optional<QDateTime> taskDate, QObject *parent = nullptr);

    // `items` ordered by the positions of their uuids in `order`; items not in it go last, each
    // group keeping its order.
    static QList<ChecklistItemData> sortedBy(QList<ChecklistItemData> items, const QStringList &order);

    const std::optional<QDateTime> &taskDate() const { return m_taskDate; }
    bool isSaveRequested() const { return m_saveRequested; }
    // Raises the save; from then on `release` keeps the holder until the save has run.
    void requestSave();
    // Ends the holder for its page: at once, or after the save that was asked for has run.
    void release();

Q_SIGNALS:
    // The save asked for has ended. `keepEditing`: the database refused it (a full disk, a file that
    // may not be written); the holder keeps the list and takes another `requestSave`.
    void saveEnded(bool keepEditing);

protected:
    QCoro::Task<> onEvent(ChecklistEvent event) override;

private:
    QCoro::Task<> init();
    QCoro::Task<> save();
    // After a save that the database refused: ready for another save, or gone with its page.
    void keepAfterFailedSave();
    // The list with the field's item put back (when it has text).
    QList<ChecklistItemData> withPendingItem() const;

    std::shared_ptr<TransactionRunner> m_transactions;
    std::shared_ptr<DataChangeNotifier> m_changes;
    std::optional<TaskInfo> m_taskInfo;
    std::optional<QDateTime> m_taskDate;
    bool m_saveRequested = false;
    bool m_saveStarted = false;
    bool m_saveDone = false;
    bool m_released = false;
};
