#pragma once

#include "features/file_selection/file_selection_source.h"

#include <optional>

class QWidget;

// Opens the attachment picker over `context` for the task `taskId` (none for a task not stored
// yet and for the file folder dialog) and completes when it closes: with the picks after
// "save_title", or none after "close", Escape or a click beside it.
QCoro::Task<std::optional<FileSelection>>
showFileSelectionDialog(QWidget *context, std::optional<qint64> taskId, FileSelectionListType listType,
                        FileSelectionSource source,
                        std::optional<QList<ResourceFileContainer>> initialFiles = std::nullopt);
