#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/containers/nullable.h"
#include "core/domain/model/qv_sync_object.h"

// One attachment. Its uuid is the SHA-256 digest of the file content as lower-case hex text.
class QVResource : public QVSyncObject
{
public:
    struct Changes
    {
        std::optional<QDateTime> changedDate;
        std::optional<Nullable<QString>> fileFolderUuid;
        std::optional<bool> isSynced;
        std::optional<QString> metaData;
        std::optional<QVObjectState> state;
        std::optional<QVResourceType> type;
    };

    QVResource(QVResourceType type, QDateTime creationDate, QString metaData,
               std::optional<QString> fileFolderUuid);

    QVObjectType objectType() const override { return QVObjectType::resource; }

    // Keeps row id, uuid and creation date; `syncFields` becomes empty.
    QVResource copyWith(const Changes &changes = {}) const;

    QVResourceType type;
    // Import moment (instant).
    QDateTime creationDate;
    // JSON object text with "fileName", "originalFileName" and "fileSize".
    QString metaData;
    QVObjectState state = QVObjectState::active;
    // The attachment folder that holds it; none outside any folder.
    std::optional<QString> fileFolderUuid;
};

// The metadata of an attachment is not a JSON object, or a key is missing or of the wrong type.
class ResourceMetaDataException : public QVException
{
public:
    using QVException::QVException;
};

// A read-only view of one attachment's metadata, decoded on every access. The getters throw
// ResourceMetaDataException for metadata that does not hold the key with the right type.
class QVFileResource
{
public:
    explicit QVFileResource(QVResource resource)
        : resource(std::move(resource))
    { }

    // The shown file name.
    QString fileName() const;
    // The name of the file in the local attachment store.
    QString originalFileName() const;
    // Size in bytes.
    qint64 fileSize() const;

    // The three at once, from one reading of the metadata text (for long lists).
    struct Fields
    {
        QString fileName;
        QString originalFileName;
        qint64 fileSize = 0;
    };
    static Fields decode(const QString &metaData);

    // The metadata text: compact JSON with exactly "fileName", "originalFileName" and "fileSize",
    // in this order. Every writer of metadata (the import, renames, the sync) goes through it.
    static QString encodeMetaData(const QString &fileName, const QString &originalFileName, qint64 fileSize);

    QVResource resource;
};
