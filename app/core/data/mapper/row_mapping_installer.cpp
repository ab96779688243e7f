/*
 * Registers with ObjectRowMappings, for each stored kind, how a row becomes an object and how an
 * object becomes column values. Folders, contexts, projects and tasks go through the RowMapper of
 * their field table; the other kinds go through a record type and a mapper. The registration is
 * started by the initialiser of installedOnLoad and can also be called directly.
 */
#include "core/data/mapper/row_mapping_installer.h"

#include "core/data/database/object_row_mapping.h"
#include "core/data/mapper/context_field_table.h"
#include "core/data/mapper/folder_field_table.h"
#include "core/data/mapper/item_row_mappers.h"
#include "core/data/mapper/object_row_mappers.h"
#include "core/data/mapper/project_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"

namespace {

// Reading takes two steps, Record::fromMap for the column values and Mapper::fromDatabase for the
// object; writing goes the other way with toDatabase and toMap. No reader for a StatementRow is
// given, so these kinds are registered for RowView only.
template<typename Object, typename Record, typename Mapper> void install(QVObjectType type)
{
    ObjectRowMappings::install<Object>(
        type, [](const RowView &row) { return Mapper::fromDatabase(Record::fromMap(row)); },
        [](const Object &object) { return Mapper::toDatabase(object).toMap(); });
}

// The kinds with a field table, which also read straight from a statement's rows.
template<typename Object> void installTable(QVObjectType type)
{
    ObjectRowMappings::install<Object>(
        type, [](const RowView &row) { return RowMapper<Object>::fromRow(row); },
        [](const Object &object) { return RowMapper<Object>::toRow(object); },
        [](const StatementRow &row) { return RowMapper<Object>::fromRow(row); });
}

// The variable exists only for its initialiser, which runs the installation during static
// initialisation. The order against globals in other source files is not fixed by the language, so
// the installation must not come to depend on one of them.
[[maybe_unused]] const bool installedOnLoad = [] {
    installRowMappings();
    return true;
}();

} // namespace

void installRowMappings()
{
    installTable<QVFolder>(QVObjectType::folder);
    installTable<QVContext>(QVObjectType::context);
    installTable<QVProject>(QVObjectType::project);
    installTable<QVTask>(QVObjectType::task);
    install<QVEvent, DbEvent, EventMapper>(QVObjectType::event);
    install<QVSorting, DbSorting, SortingMapper>(QVObjectType::sorting);
    install<QVTiming, DbTiming, TimingMapper>(QVObjectType::timing);
    install<QVChecklist, DbChecklist, ChecklistMapper>(QVObjectType::checklist);
    install<QVResource, DbResource, ResourceMapper>(QVObjectType::resource);
    install<AiDialogData, DbAiDialog, AiDialogMapper>(QVObjectType::aiDialog);
    install<QVFileFolder, DbFileFolder, FileFolderMapper>(QVObjectType::fileFolder);
    // The empty braces stand in the writer's place: a reminder can be made from a row but has no
    // way back to column values.
    ObjectRowMappings::install<QVReminder>(
        QVObjectType::reminder,
        [](const RowView &row) { return ReminderMapper::fromDatabase(DbReminder::fromMap(row)); }, {});
}
