#pragma once

#include "core/domain/model/qv_enums.h"
#include "features/files/common/files_services.h"

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// The target of a drag: a file folder (with its kind) or another object.
struct ParentValidatorData
{
    QString uuid;
    QVObjectType objectType = QVObjectType::fileFolder;
    std::optional<QVFileFolderType> fileFolderType;
};

// What a dragged row is: an attachment of a type, or a file folder of a kind.
struct ParentValidatorRow
{
    QString uuid;
    QVObjectType objectType = QVObjectType::resource;
    std::optional<QVResourceType> resourceType;
    std::optional<QVFileFolderType> fileFolderType;
};

// Whether dragged rows or dropped files may go into a file folder (the file-folder part of the
// navigation tree's rule).
class ParentValidator
{
public:
    ParentValidator(FilesServices services, ParentValidatorData target);

    // Attachments only into a folder of their kind, folders only into one of the same kind; never the
    // target itself, its present parent or one of its own descendants.
    QCoro::Task<bool> canBeParentFor(ParentValidatorRow row) const;
    // False for no names or a target without a folder kind; true as soon as one name suits the kind
    // (file: any; media: a picture or video; audio: an audio file).
    bool canBeParentForFiles(const QStringList &fileNames) const;

private:
    FilesServices m_services;
    ParentValidatorData m_target;
};
