#pragma once

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

class QVTask;
class TaskRepository;

// The first screen of a long task list: its tasks are read as keys (what splits and orders them,
// see TaskRepository::getTaskKeysByParent), and only the tasks at its head are read whole.
namespace task_heads {

// Reads whole the first `wholeRows` one-off tasks of `lists`, taken one list after the other as
// they follow each other on the screen, and puts them in their places; recurring tasks and their
// copies were read whole already. Gives whether every task of the lists is now whole. A task gone
// or changed since its key was read keeps its key until the list is read again.
QCoro::Task<bool> complete(std::shared_ptr<TaskRepository> tasks, QList<QList<QVTask> *> lists,
                           qsizetype wholeRows);

} // namespace task_heads
