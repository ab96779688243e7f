#pragma once

#include "core/domain/model/task_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ChecklistBloc;
class ChecklistBody;
class DataChangeNotifier;
class TransactionRunner;

// The checklist page of one task (of one occurrence day for a recurring task): creates the page's
// `ChecklistBloc`, loads the items and shows `ChecklistBody`. However the page goes (save, back,
// the panel closing), the close callback runs once, so the caller can read the task again.
class ChecklistScreen : public QWidget
{
    Q_OBJECT

public:
    ChecklistScreen(std::shared_ptr<TransactionRunner> transactions,
                    std::shared_ptr<DataChangeNotifier> changes, std::optional<TaskInfo> taskInfo,
                    std::optional<QDateTime> day, std::function<void()> onClosed, QWidget *parent = nullptr);
    ~ChecklistScreen() override;

    ChecklistBloc *bloc() const { return m_bloc; }
    ChecklistBody *body() const { return m_body; }
    // Closes the page: the page stack it was pushed on pops it, or its panel closes.
    void close();

private:
    QPointer<ChecklistBloc> m_bloc;
    ChecklistBody *m_body;
    std::function<void()> m_onClosed;
};

// Shows the checklist page of the task on the page stack of the editor that holds `context`, or in
// a panel over the window, and completes when the page is gone.
QCoro::Task<> navigateToChecklist(QWidget *context, std::function<void()> onClosed,
                                  std::optional<QDateTime> day, TaskInfo taskInfo,
                                  std::shared_ptr<TransactionRunner> transactions,
                                  std::shared_ptr<DataChangeNotifier> changes);
