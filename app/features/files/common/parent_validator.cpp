/*
 * Decides whether a file folder may take dropped files or a dragged row. Dropped files are judged
 * by name alone, without storage. A dragged row first passes checks on the data at hand, then the
 * repositories are asked for its present parent and, for a folder, for the chain of folders above
 * the target.
 */
#include "features/files/common/parent_validator.h"

#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/file_system_helper.h"

#include <QtCore/QSet>

namespace {

bool suits(QVResourceType type, QVFileFolderType kind)
{
    switch (kind) {
    case QVFileFolderType::media:
        return type == QVResourceType::image || type == QVResourceType::video;
    case QVFileFolderType::audio:
        return type == QVResourceType::audio;
    case QVFileFolderType::file:
        // A file folder takes whatever the two other kinds do not.
        return type != QVResourceType::image && type != QVResourceType::video &&
            type != QVResourceType::audio;
    }
    return false;
}

} // namespace

ParentValidator::ParentValidator(FilesServices services, ParentValidatorData target)
    : m_services(std::move(services))
    , m_target(std::move(target))
{ }

bool ParentValidator::canBeParentForFiles(const QStringList &fileNames) const
{
    if (fileNames.isEmpty() || m_target.objectType != QVObjectType::fileFolder || !m_target.fileFolderType)
        return false;
    // One suitable name is enough: for a media folder, "a.txt" leaves the switch and the loop goes
    // on to "b.png", which gives true.
    for (const QString &name : fileNames) {
        switch (*m_target.fileFolderType) {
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

QCoro::Task<bool> ParentValidator::canBeParentFor(ParentValidatorRow row) const
{
    // Both members are copied before the first await, so the rest of the coroutine works on its
    // own values.
    const FilesServices services = m_services;
    const ParentValidatorData target = m_target;
    if (target.objectType != QVObjectType::fileFolder || !target.fileFolderType || row.uuid == target.uuid)
        co_return false;
    Repositories &repositories = services.transactions->repositories();
    if (row.objectType == QVObjectType::resource) {
        if (!row.resourceType || !suits(*row.resourceType, *target.fileFolderType))
            co_return false;
        const std::optional<QVResource> stored = co_await repositories.resources().getResource(row.uuid);
        // An attachment that the repository does not find has no known parent and is accepted.
        co_return !stored || stored->fileFolderUuid != target.uuid;
    }
    // The target's kind is known to be set by now, so a folder row without a kind is turned down
    // here too.
    if (row.objectType != QVObjectType::fileFolder || row.fileFolderType != target.fileFolderType)
        co_return false;
    const std::optional<QVFileFolder> dragged = co_await repositories.fileFolders().getFolder(row.uuid);
    if (dragged && dragged->parentUuid == target.uuid)
        co_return false;
    // Never into its own descendant: walk up from the target.
    QSet<QString> seen;
    std::optional<QString> step = target.uuid;
    // Dragging A onto C, where C lies in B and B in A, visits C, B and then A, which is the
    // dragged row, so the answer is false. The set of visited ids ends the walk if stored parents
    // form a loop.
    while (step && !seen.contains(*step)) {
        if (*step == row.uuid)
            co_return false;
        seen.insert(*step);
        const std::optional<QVFileFolder> folder = co_await repositories.fileFolders().getFolder(*step);
        // A folder without a parent, or one that is not found, ends the walk, and the move is
        // allowed.
        step = folder ? folder->parentUuid : std::nullopt;
    }
    co_return true;
}
