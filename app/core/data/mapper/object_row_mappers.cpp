#include "core/data/mapper/object_row_mappers.h"

#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/system_object_titles.h"

using namespace row_codes;

namespace {

// The fields of the stored containers that share column names.
template<typename Record, typename Object> void readCommon(const Record &record, Object &object)
{
    object.internalId = record.internalId;
    object.uuid = record.uuid;
    object.title = record.title;
    object.state = decode<QVObjectState>(record.state);
    object.parentUuid = record.parentId;
    object.creationDate = instant(record.creationDate);
    object.changedDate = instant(record.changedDate);
    object.isSynced = flag(record.isSynced);
}

template<typename Record, typename Object> void writeCommon(const Object &object, Record &record)
{
    record.internalId = object.internalId;
    record.uuid = object.uuid;
    record.title = object.title;
    record.state = encode(object.state);
    record.parentId = object.parentUuid;
    record.creationDate = instantSeconds(object.creationDate);
    record.changedDate = instantSeconds(object.changedDate);
    record.isSynced = flag(object.isSynced);
}

template<typename Record, typename Object> void readNoted(const Record &record, Object &object)
{
    readCommon(record, object);
    object.memo = record.memo;
    object.isFavorite = flag(record.favorite);
    object.syncFields = splitSyncFields(record.syncFields);
}

template<typename Record, typename Object> void writeNoted(const Object &object, Record &record)
{
    writeCommon(object, record);
    record.memo = object.memo;
    record.favorite = flag(object.isFavorite);
    record.syncFields = joinSyncFields(object.syncFields);
}

// Tasks and projects: status, share type, dates and context links.
template<typename Record, typename Object> void readPlanned(const Record &record, Object &object)
{
    readNoted(record, object);
    object.objectStatus = decode<QVObjectStatus>(record.status);
    object.shareType = decode<QVShareType>(record.type);
    object.startDate = wallClock(record.startDate);
    object.endDate = wallClock(record.endDate);
    object.completionDate = wallClock(record.completionDate);
    if (object.state == QVObjectState::completed && !object.completionDate)
        object.completionDate = object.changedDate;
    object.contextUuids = splitContexts(record.contexts);
}

template<typename Record, typename Object> void writePlanned(const Object &object, Record &record)
{
    writeNoted(object, record);
    record.status = encode(object.objectStatus);
    record.type = encode(object.shareType);
    record.startDate = wallClockSeconds(object.startDate);
    record.endDate = wallClockSeconds(object.endDate);
    record.completionDate = wallClockSeconds(object.completionDate);
    record.contexts = joinContexts(object.contextUuids);
}

} // namespace

QVTask TaskMapper::fromDatabase(const DbTask &record)
{
    QVTask task;
    readPlanned(record, task);
    task.imageId = record.imageId;
    task.repetition = record.repetition;
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    return task;
}

DbTask TaskMapper::toDatabase(const QVTask &task)
{
    DbTask record;
    writePlanned(task, record);
    record.imageId = task.imageId;
    record.repetition = task.repetition;
    if (task.repetition)
        record.repetitionEndDate = wallClockSeconds(task.repetitionEndDate());
    return record;
}

QVProject ProjectMapper::fromDatabase(const DbProject &record)
{
    QVProject project;
    readPlanned(record, project);
    project.title = SystemObjectTitles::shown(project.uuid, project.title);
    project.iconId = record.iconId;
    return project;
}

DbProject ProjectMapper::toDatabase(const QVProject &project)
{
    DbProject record;
    writePlanned(project, record);
    record.iconId = project.iconId;
    return record;
}

QVFolder FolderMapper::fromDatabase(const DbFolder &record)
{
    QVFolder folder;
    readNoted(record, folder);
    folder.title = SystemObjectTitles::shown(folder.uuid, folder.title);
    folder.objectStatus = decode<QVObjectStatus>(record.status);
    folder.shareType = decode<QVShareType>(record.type);
    folder.iconId = record.iconId;
    return folder;
}

DbFolder FolderMapper::toDatabase(const QVFolder &folder)
{
    DbFolder record;
    writeNoted(folder, record);
    record.status = encode(folder.objectStatus);
    record.type = encode(folder.shareType);
    record.iconId = folder.iconId;
    return record;
}

QVContext ContextMapper::fromDatabase(const DbContext &record)
{
    QVContext context;
    readNoted(record, context);
    context.title = SystemObjectTitles::shown(context.uuid, context.title);
    context.type = decode<QVContextType>(record.type);
    context.iconId = record.iconId;
    return context;
}

DbContext ContextMapper::toDatabase(const QVContext &context)
{
    DbContext record;
    writeNoted(context, record);
    record.type = encode(context.type);
    record.iconId = context.iconId;
    return record;
}

QVFileFolder FileFolderMapper::fromDatabase(const DbFileFolder &record)
{
    QVFileFolder folder;
    readCommon(record, folder);
    folder.type = decode<QVFileFolderType>(record.type);
    return folder;
}

DbFileFolder FileFolderMapper::toDatabase(const QVFileFolder &folder)
{
    DbFileFolder record;
    writeCommon(folder, record);
    record.type = encode(folder.type);
    return record;
}
