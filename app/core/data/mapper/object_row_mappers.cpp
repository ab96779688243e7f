/*
 * Converts attachment folders between row record and domain object. The copying is split into two
 * templates, readCommon and writeCommon, which fit a record and an object whose members bear these
 * names; the mapper adds the folder's type code.
 */
#include "core/data/mapper/object_row_mappers.h"

#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_file_folder.h"

using namespace row_codes;

namespace {

// The fields of the stored containers that share column names.
template<typename Record, typename Object> void readCommon(const Record &record, Object &object)
{
    object.internalId = record.internalId;
    object.uuid = record.uuid;
    object.title = record.title;
    // A code outside the list throws and leaves the object partly filled, so a caller must not use
    // it after a failure.
    object.state = decode<QVObjectState>(record.state);
    object.parentUuid = record.parentId;
    object.creationDate = instant(record.creationDate);
    object.changedDate = instant(record.changedDate);
    object.isSynced = flag(record.isSynced);
}

template<typename Record, typename Object> void writeCommon(const Object &object, Record &record)
{
    // Must cover the same members as readCommon, or a value would be lost on its way through a
    // row.
    record.internalId = object.internalId;
    record.uuid = object.uuid;
    record.title = object.title;
    record.state = encode(object.state);
    record.parentId = object.parentUuid;
    record.creationDate = instantSeconds(object.creationDate);
    record.changedDate = instantSeconds(object.changedDate);
    record.isSynced = flag(object.isSynced);
}

} // namespace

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
