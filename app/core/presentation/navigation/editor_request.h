#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// A file handed to a new task from outside (a link): a local file and the kind of attachment.
enum class SharedAttachmentType { image, video, audio, file };

struct SharedAttachment
{
    QString path;
    SharedAttachmentType type = SharedAttachmentType::file;
    friend bool operator==(const SharedAttachment &, const SharedAttachment &) = default;
};

// What the editor of an object is opened with: from a row (an existing object, `uuid` set), or
// from a creation menu or a link (a new object, `uuid` empty, with the values it starts with; a
// value left empty keeps the editor's default).
struct EditorRequest
{
    QVObjectType objectType = QVObjectType::task; // task, project, context or folder
    QString uuid;
    bool showMemo = false;
    bool showResources = false;
    std::optional<QDateTime> endDate; // tasks: the row's end date; new tasks and projects: theirs
    std::optional<QDateTime> selectedDate; // tasks: the occurrence shown by the row

    // New objects only.
    std::optional<QString> projectUuid; // task
    std::optional<QString> contextUuid; // task, project
    std::optional<QString> folderUuid; // project
    std::optional<QString> parentFolderUuid; // folder
    std::optional<QString> parentContextUuid; // context
    bool isFavorite = false;
    std::optional<QString> title; // task
    std::optional<QString> memo; // task
    QList<SharedAttachment> attachments; // task

    friend bool operator==(const EditorRequest &, const EditorRequest &) = default;
};

// The object picker popup that changes an object's parent or contexts directly.
struct ObjectSelectionRequest
{
    QVObjectType selectionType = QVObjectType::context; // what is picked: folder, project or context
    QVObjectType objectType = QVObjectType::task; // the object that is changed
    QString uuid;
    std::optional<QString> preselectedUuid;
};
