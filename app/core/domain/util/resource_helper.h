#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ChecklistRepository;
class ContextRepository;
class FileFolderRepository;
class FolderRepository;
class ProjectRepository;
class QVResource;
class ResourceRepository;
class TaskRepository;

// What ResourceHelper works with. Inside a transaction, every repository must be bound to it.
// An owner kind whose repository is left empty is not served (UnsupportedObjectTypeException).
struct ResourceHelperDependencies
{
    std::shared_ptr<ResourceRepository> resources;
    // Stamps the owner's change with the server-corrected time.
    ServerClock clock;
    std::shared_ptr<TaskRepository> tasks;
    std::shared_ptr<ProjectRepository> projects;
    std::shared_ptr<FolderRepository> folders;
    std::shared_ptr<ContextRepository> contexts;
    std::shared_ptr<ChecklistRepository> checklists;
    std::shared_ptr<FileFolderRepository> fileFolders;
};

// Links an attachment to a task and unlinks it from its owner; the owner is marked changed
// ("resources") and saved through its repository.
class ResourceHelper
{
public:
    explicit ResourceHelper(ResourceHelperDependencies dependencies);

    // A task that does not exist is no error: nothing changes. Fails with
    // UnstoredObjectException for an attachment or task without internal id.
    QCoro::Task<> attachResource(QVResource resource, QString taskUuid);
    // The owner is found by `parentUuid` when given, else by `parentId`. Owners are tasks,
    // projects, folders, contexts, checklist items and file folders; any other kind fails with
    // UnsupportedObjectTypeException.
    QCoro::Task<> detachResource(QVResource resource, QVObjectType ownerType,
                                 std::optional<QString> parentUuid = std::nullopt,
                                 std::optional<qint64> parentId = std::nullopt);

private:
    ResourceHelperDependencies m_deps;
};

// An object that is not stored yet cannot be linked.
class UnstoredObjectException : public QVException
{
public:
    using QVException::QVException;
};

// No repository serves objects of this kind.
class UnsupportedObjectTypeException : public QVException
{
public:
    using QVException::QVException;
};
