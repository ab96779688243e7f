/*
 * Decides whether a dragged row, or files given by name, may be placed under a target. A list row
 * is first reduced to a small description, then canBeParentFor() sends it to topLevel() when there
 * is no usable target or to intoTarget() when there is one. The latter runs the checks that need
 * no database first, then reads the stored object, and finally walks the target's ancestors to
 * prevent loops. The three category ids stand for the top level of file folders and are treated as
 * having no parent.
 */
#include "features/shared/files/parent_validator.h"

#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/file_system_helper.h"
#include "core/presentation/widgets/lists/list_item_info.h"

namespace {

// Matches an attachment type to a file folder kind. The `file` kind takes whatever is not image,
// video or audio, so a given type fits exactly one of the three kinds.
bool suits(QVResourceType type, QVFileFolderType kind)
{
    switch (kind) {
    case QVFileFolderType::media:
        return type == QVResourceType::image || type == QVResourceType::video;
    case QVFileFolderType::audio:
        return type == QVResourceType::audio;
    case QVFileFolderType::file:
        return type != QVResourceType::image && type != QVResourceType::video &&
            type != QVResourceType::audio;
    }
    return false;
}

// These ids name the root of each file folder kind; storedParent() maps them to none, and they
// have no ancestors to look up.
bool isCategory(const QString &uuid)
{
    return uuid == u"media_root" || uuid == u"audio_root" || uuid == u"file_root";
}

// Which target kinds take a row kind.
bool takes(QVObjectType target, QVObjectType row)
{
    switch (row) {
    case QVObjectType::task:
        return target == QVObjectType::project;
    case QVObjectType::project:
    case QVObjectType::folder:
        return target == QVObjectType::folder;
    case QVObjectType::context:
        return target == QVObjectType::context;
    case QVObjectType::resource:
    case QVObjectType::fileFolder:
        return target == QVObjectType::fileFolder;
    default:
        return false;
    }
}

} // namespace

// Only the dynamic type of the row decides. The three attachment branches set just `resourceType`
// and leave `objectType` at its initial value; a row of some other class gives none, which
// canBeParentFor() answers with false.
std::optional<ParentValidatorRow> ParentValidatorRow::fromRow(const ListItemInfo &row)
{
    ParentValidatorRow result;
    result.uuid = row.uuid;
    if (dynamic_cast<const TaskItemInfo *>(&row))
        result.objectType = QVObjectType::task;
    else if (dynamic_cast<const ProjectItemInfo *>(&row))
        result.objectType = QVObjectType::project;
    else if (dynamic_cast<const FolderItemInfo *>(&row))
        result.objectType = QVObjectType::folder;
    else if (dynamic_cast<const ContextItemInfo *>(&row))
        result.objectType = QVObjectType::context;
    else if (const auto *folder = dynamic_cast<const FileFolderItemInfo *>(&row)) {
        result.objectType = QVObjectType::fileFolder;
        result.fileFolderType = folder->type;
    } else if (dynamic_cast<const ImageItemInfo *>(&row)) {
        result.resourceType = QVResourceType::image;
    } else if (dynamic_cast<const AudioItemInfo *>(&row)) {
        result.resourceType = QVResourceType::audio;
    } else if (dynamic_cast<const FileItemInfo *>(&row)) {
        result.resourceType = QVResourceType::file;
    } else {
        return std::nullopt;
    }
    return result;
}

ParentValidator::ParentValidator(FilesDependencies services, std::optional<ParentValidatorData> target)
    : m_services(std::move(services))
    , m_target(std::move(target))
{ }

// The comparison is exact and case-sensitive. Contexts with these ids can neither be moved nor
// receive others.
bool ParentValidator::isFixedContext(const QString &uuid)
{
    static const QStringList fixed = {
        QStringLiteral("no_context"), QStringLiteral("color"),     QStringLiteral("aqua"),
        QStringLiteral("blue"),       QStringLiteral("brown"),     QStringLiteral("deep_purple"),
        QStringLiteral("gold"),       QStringLiteral("grey"),      QStringLiteral("light_green"),
        QStringLiteral("orange"),     QStringLiteral("purple"),    QStringLiteral("red"),
        QStringLiteral("priority"),   QStringLiteral("priority1"), QStringLiteral("priority2"),
        QStringLiteral("priority3"),  QStringLiteral("priority4")
    };
    return fixed.contains(uuid);
}

// Brings the spellings of "no parent" (none, an empty string, a category id) to one value, so that
// two top-level places compare as equal.
std::optional<QString> ParentValidator::storedParent(const std::optional<QString> &uuid)
{
    if (!uuid || uuid->isEmpty() || isCategory(*uuid))
        return std::nullopt;
    return uuid;
}

// One fitting name is enough: nine text files and one supported image are accepted by a media
// folder. The caller still has to sort out the names that do not fit.
bool ParentValidator::canBeParentForFiles(const QStringList &fileNames) const
{
    if (fileNames.isEmpty() || !m_target || !m_target->fileFolderType)
        return false;
    for (const QString &name : fileNames) {
        switch (*m_target->fileFolderType) {
        case QVFileFolderType::file:
            return true;
        case QVFileFolderType::media:
            if (FileSystemHelper::isImageSupported(name) || FileSystemHelper::isVideoSupported(name))
                return true;
            break;
        case QVFileFolderType::audio:
            if (FileSystemHelper::isAudioSupported(name))
                return true;
            break;
        }
    }
    return false;
}

// Not a coroutine itself: the row is turned into a description at once and passed on by value, so
// the returned task does not depend on `row` staying alive.
QCoro::Task<bool> ParentValidator::canBeParentFor(const ListItemInfo &row) const
{
    const std::optional<ParentValidatorRow> described = ParentValidatorRow::fromRow(row);
    // The lambda captures nothing, so its coroutine does not need the temporary lambda object
    // after this statement.
    if (!described)
        return []() -> QCoro::Task<bool> { co_return false; }();
    return canBeParentFor(*described);
}

QCoro::Task<bool> ParentValidator::canBeParentFor(ParentValidatorRow row) const
{
    // A target counts only with both a non-empty uuid and an object type; anything less means a
    // drop on the top level.
    if (!m_target || !m_target->uuid || m_target->uuid->isEmpty() || !m_target->objectType)
        return topLevel(std::move(row));
    return intoTarget(std::move(row));
}

// Allows a move to the top level for contexts, folders and projects, and only when the stored
// object has a parent to leave. An object already at the top, or one no longer stored, gives
// false.
QCoro::Task<bool> ParentValidator::topLevel(ParentValidatorRow row) const
{
    const FilesDependencies services = m_services;
    switch (row.objectType) {
    case QVObjectType::context:
        if (isFixedContext(row.uuid))
            co_return false;
        break;
    case QVObjectType::folder:
    case QVObjectType::project:
        break;
    default:
        co_return false;
    }
    Repositories &repositories = services.transactions->repositories();
    const std::shared_ptr<QVObject> stored =
        co_await repositoryByType(repositories, row.objectType)->getObject(row.uuid);
    co_return stored &&storedParent(stored->parentUuid).has_value();
}

QCoro::Task<bool> ParentValidator::intoTarget(ParentValidatorRow row) const
{
    // Copies for the coroutine frame, as the validator's members are not read again after a wait.
    const FilesDependencies services = m_services;
    const ParentValidatorData target = *m_target;
    const QString targetUuid = *target.uuid;
    const QVObjectType targetType = *target.objectType;
    // The second condition stops an object from becoming its own parent.
    if (!takes(targetType, row.objectType) || targetUuid == row.uuid)
        co_return false;
    // Only attachments and file folders are split into media, audio and file; without a kind on
    // the target there is nothing to compare them with.
    const bool kindMatters =
        row.objectType == QVObjectType::resource || row.objectType == QVObjectType::fileFolder;
    if (kindMatters && !target.fileFolderType)
        co_return false;
    // A kind already known from the row rejects a mismatch without a database read; an unset one
    // passes here and is settled by the stored type below.
    if (row.objectType == QVObjectType::resource && row.resourceType &&
        !suits(*row.resourceType, *target.fileFolderType))
        co_return false;
    if (row.objectType == QVObjectType::fileFolder && row.fileFolderType &&
        row.fileFolderType != target.fileFolderType)
        co_return false;
    if (row.objectType == QVObjectType::context && (isFixedContext(row.uuid) || isFixedContext(targetUuid)))
        co_return false;

    // The present parent (and a kind left open), in one read.
    Repositories &repositories = services.transactions->repositories();
    std::optional<QString> currentParent;
    if (row.objectType == QVObjectType::resource) {
        const std::optional<QVResource> stored = co_await repositories.resources().getResource(row.uuid);
        // The stored type is decisive, since the row may carry no type or an outdated one.
        if (!stored || !suits(stored->type, *target.fileFolderType))
            co_return false;
        currentParent = stored->fileFolderUuid;
    } else {
        const std::shared_ptr<QVObject> stored =
            co_await repositoryByType(repositories, row.objectType)->getObject(row.uuid);
        if (!stored)
            co_return false;
        // The cast succeeds only for file folders; other objects skip the kind comparison.
        if (const auto *folder = dynamic_cast<const QVFileFolder *>(stored.get());
            folder && folder->type != *target.fileFolderType)
            co_return false;
        currentParent = stored->parentUuid;
    }
    // Dropping something where it already is changes nothing, so it is refused. For example, an
    // image without a folder dropped on media_root gives none on both sides.
    if (storedParent(currentParent) == storedParent(targetUuid))
        co_return false;

    // Never into its own subtree: the target's ancestors (the walk ends on a parent loop).
    if (!isCategory(targetUuid) && row.objectType != QVObjectType::task) {
        QStringList ancestors;
        switch (targetType) {
        case QVObjectType::folder:
            ancestors = co_await repositories.folders().getParentUuidBreadcrumb(targetUuid);
            break;
        case QVObjectType::context:
            ancestors = co_await repositories.contexts().getParentUuidBreadcrumb(targetUuid);
            break;
        case QVObjectType::fileFolder:
            ancestors = co_await repositories.fileFolders().getParentUuidBreadcrumb(targetUuid);
            break;
        // Not reached with the pairs that takes() lets through: once tasks are excluded, the
        // target is a folder, a context or a file folder.
        default:
            break;
        }
        // With A above B above C, moving A into C finds A among the ancestors of C and is refused;
        // otherwise the three would form a closed loop.
        if (ancestors.contains(row.uuid))
            co_return false;
    }
    co_return true;
}
