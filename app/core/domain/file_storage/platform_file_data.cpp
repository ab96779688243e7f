/*
 * Copies a file description under another name, touching no file.
 */
#include "core/domain/file_storage/platform_file_data.h"

PlatformFileData PlatformFileData::copyWith(QString newFileName) const
{
    PlatformFileData copy = *this;
    copy.fileName = std::move(newFileName);
    return copy;
}
