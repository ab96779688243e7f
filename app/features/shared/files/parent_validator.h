#pragma once

#include "core/domain/model/qv_enums.h"
#include "features/shared/files/files_dependencies.h"

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class ListItemInfo;

// The target of a drag: an object of a kind, a file folder or one of the attachment categories
// ("media_root", "audio_root", "file_root", with their kind). No uuid or no kind: the top level.
struct ParentValidatorData
{
    std::optional<QString> uuid;
    std::optional<QVObjectType> objectType;
    std::optional<QVFileFolderType> fileFolderType;
};

// What a dragged row is: a task, project, folder, context, file folder (of a kind) or attachment
// (of a type). A kind left open is read from the stored object.
struct ParentValidatorRow
{
    QString uuid;
    QVObjectType objectType = QVObjectType::resource;
    std::optional<QVResourceType> resourceType;
    std::optional<QVFileFolderType> fileFolderType;

    // The description of a list or tree row; none for a row that cannot be moved anywhere.
    static std::optional<ParentValidatorRow> fromRow(const ListItemInfo &row);
};

// Whether something dragged may be dropped on a target: a row moved under a new parent, or files
// from the desktop imported into a file folder. It only reads (at most two reads an answer).
//
// Rows: tasks go into projects; projects and folders into folders; contexts into contexts;
// attachments into file folders and categories of their kind; file folders into file folders and
// the category of their kind. Never onto the present parent, the row itself or its own subtree;
// built-in contexts that keep their place are neither moved nor given children. At the top level
// only folders, projects and contexts that are not there yet are taken. A missing object is refused.
class ParentValidator
{
public:
    ParentValidator(FilesDependencies services, std::optional<ParentValidatorData> target);
    ParentValidator(FilesDependencies services, ParentValidatorData target)
        : ParentValidator(std::move(services), std::optional<ParentValidatorData>(std::move(target)))
    { }

    QCoro::Task<bool> canBeParentFor(ParentValidatorRow row) const;
    QCoro::Task<bool> canBeParentFor(const ListItemInfo &row) const;
    // False for no names, or a target without a file-folder kind; true as soon as one name suits the
    // kind (file: any; media: a picture or video; audio: an audio file).
    bool canBeParentForFiles(const QStringList &fileNames) const;

    // Contexts that neither move nor take children: "no_context", "color" with the ten colour
    // contexts, "priority" with the four priority contexts.
    static bool isFixedContext(const QString &uuid);
    // The parent stored for a target uuid: the categories stand for no folder.
    static std::optional<QString> storedParent(const std::optional<QString> &uuid);

private:
    QCoro::Task<bool> topLevel(ParentValidatorRow row) const;
    QCoro::Task<bool> intoTarget(ParentValidatorRow row) const;

    FilesDependencies m_services;
    std::optional<ParentValidatorData> m_target;
};
