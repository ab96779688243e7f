#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// The kind of an attachment list (not stored): `all` is the files dashboard and lists nothing,
// `media` is images and videos together.
enum class ResourceListType { all, file, audio, image, media, video };

// The attachment types a list of the type shows.
QList<QVResourceType> resourceTypesOf(ResourceListType listType);

// Active attachments per type, in the order file, audio, image, video.
struct ResourceCountResult
{
    qint64 fileCount = 0;
    qint64 audioCount = 0;
    qint64 imageCount = 0;
    qint64 videoCount = 0;
    friend bool operator==(const ResourceCountResult &, const ResourceCountResult &) = default;
};

// Summed "fileSize" of the active attachments per type.
struct ResourceSizeResult
{
    qint64 fileBytes = 0;
    qint64 audioBytes = 0;
    qint64 imageBytes = 0;
    qint64 videoBytes = 0;
    friend bool operator==(const ResourceSizeResult &, const ResourceSizeResult &) = default;
};
