#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"

#include <QtCore/QDateTime>

#include <optional>

class ListItemInfo;

// The kind of object a list row stands for.
QVObjectType rowObjectType(const ListItemInfo &item);

// The completion toggle of a row: a recurring task's row concerns the occurrence of
// `completionDate` (the first open one when absent); any other row toggles its object.
ToggleObjectCompletionUseCase toggleCompletionOfRow(const ListItemInfo &item,
                                                    std::optional<QDateTime> completionDate = std::nullopt);
