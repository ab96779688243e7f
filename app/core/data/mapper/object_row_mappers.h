#pragma once

#include "core/data/mapper/db_object_records.h"

class QVFileFolder;

// Attachment folders to and from their stored rows. Stateless.

struct FileFolderMapper
{
    static QVFileFolder fromDatabase(const DbFileFolder &record);
    static DbFileFolder toDatabase(const QVFileFolder &folder);
};
