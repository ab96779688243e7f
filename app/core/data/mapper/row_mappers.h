#pragma once

#include "core/data/mapper/ai_dialog_field_table.h"
#include "core/data/mapper/checklist_field_table.h"
#include "core/data/mapper/context_field_table.h"
#include "core/data/mapper/event_field_table.h"
#include "core/data/mapper/file_folder_field_table.h"
#include "core/data/mapper/folder_field_table.h"
#include "core/data/mapper/project_field_table.h"
#include "core/data/mapper/reminder_field_table.h"
#include "core/data/mapper/resource_field_table.h"
#include "core/data/mapper/sorting_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/data/mapper/timing_field_table.h"

#include <any>

// The rows of every stored kind: RowMapper<T> for each of the twelve kinds, and the two reads and
// writes whose kind is known only when they run.
namespace row_mappers {

// The column values of `object`, by its kind. Reminders are never written: UnimplementedError.
ColumnMap rowOf(const QVBaseObject &object);
// The object of a result row of `type` (an object of that kind's class).
std::any objectOf(QVObjectType type, const RowView &row);

} // namespace row_mappers
