#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_resource.h"

#include <optional>

// One attachment as lists, the task card and the editors handle it: the stored record (none for a
// file just picked and not stored yet), its file, and whether the file is in the local store (false
// when only the server has it).
struct ResourceFileContainer
{
    std::optional<QVResource> resource;
    PlatformFileData fileData;
    bool isLocal = false;
};
