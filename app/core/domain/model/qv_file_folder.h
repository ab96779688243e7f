#pragma once

#include "core/domain/containers/nullable.h"
#include "core/domain/model/qv_object.h"

// A folder of attachments. It does not use `memo` or `isFavorite`.
class QVFileFolder : public QVObject
{
public:
    struct Changes
    {
        std::optional<bool> isSynced;
        std::optional<Nullable<QString>> parentUuid;
        std::optional<QVObjectState> state;
    };

    QVObjectType objectType() const override { return QVObjectType::fileFolder; }
    QVObjectType parentType() const override { return QVObjectType::fileFolder; }

    // Keeps row id, uuid, title, type and creation date; clears memo, favourite and `syncFields`.
    QVFileFolder copyWith(const QDateTime &newChangedDate, const Changes &changes = {}) const;

    QVFileFolderType type = QVFileFolderType::file;
};
