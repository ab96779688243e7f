#pragma once

#include "core/domain/model/task_info.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

// The cancelled ancestor that blocks activating the task.
struct CancelledProjectInfo
{
    QString uuid;
    bool operator==(const CancelledProjectInfo &) const = default;
};

// The task card's state. Task infos compare by identity: every read gives a new state.
struct TaskViewState
{
    std::shared_ptr<const TaskInfo> taskInfo;
    bool isFavorite = false;
    bool isComplete = false;
    bool isOverdue = false;
    bool hasOverdueRepetitions = false;
    bool isFileDragOver = false;
    std::optional<CancelledProjectInfo> cancelledProjectInfo;

    bool operator==(const TaskViewState &) const = default;
};
