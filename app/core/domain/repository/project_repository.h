#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/repository/data_repository.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

class QVProject;

// The stored projects. A save marks the project unsynchronised with the server-corrected now as its
// change date; the caller records its changed fields first and announces the change afterwards.
// The object handed in is copied: read the project back for the stored stamp.
class ProjectRepository : public DataRepository<QVProject>
{
public:
    // Saves the project in one transaction. A project that is not active passes its state on to
    // its active and completed tasks; on deletion archived tasks are kept unless `parentArchived`
    // (by default whether the project itself is archived).
    virtual QCoro::Task<qint64> saveProject(QVProject project,
                                            std::optional<bool> parentArchived = std::nullopt) = 0;
    // Stores the status, favourite mark, change date and changed fields of many projects in
    // one write and marks them unsynchronised; the caller sets the change date. None of the rules
    // of saveProject apply: for changes that leave them nothing to do.
    virtual QCoro::Task<> saveStatusChanges(QList<QVProject> projects) = 0;

    virtual QCoro::Task<std::optional<QVProject>> getProject(QString uuid) = 0;
    // Active and completed projects of the uuids.
    virtual QCoro::Task<QList<QVProject>> getProjectsByUuids(QStringList uuids) = 0;
    // Without statuses, any status.
    virtual QCoro::Task<QList<QVProject>>
    getAllProjects(QList<QVObjectState> states = { QVObjectState::active },
                   std::optional<QList<QVObjectStatus>> statuses = std::nullopt) = 0;
    // The same objects, shared, holding only what a tree shows and orders by (see TreeObjectsQuery): for
    // showing, never for saving.
    virtual QCoro::Task<QList<std::shared_ptr<const QVProject>>>
    getTreeProjects(QList<QVObjectState> states = { QVObjectState::active },
                    std::optional<QList<QVObjectStatus>> statuses = std::nullopt) = 0;
    // Active and completed projects outside any folder.
    virtual QCoro::Task<QList<QVProject>> getRootProjects() = 0;
    virtual QCoro::Task<QList<QVProject>> getFavoriteProjects() = 0;
    virtual QCoro::Task<QList<QVProject>> getFavoriteObjects() = 0;

    // --- along the tree and the context links ---
    virtual QCoro::Task<QList<QVProject>> getProjectsByParent(
        QString folderUuid, QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed },
        QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled }) = 0;
    virtual QCoro::Task<QList<QVProject>> getProjectsByContext(
        QString contextUuid,
        QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed }) = 0;
    virtual QCoro::Task<QList<QVProject>> getProjectsWithoutPriority() = 0;
    // Project uuid -> icon id.
    virtual QCoro::Task<QHash<QString, qint64>> getProjectIconIdMap(QStringList projectUuids) = 0;
    // The titles along the path of the project's folder, outermost first.
    virtual QCoro::Task<QStringList> getParentTitleBreadcrumb(QString parentUuid) = 0;
    // Folder uuid -> the titles along its path.
    virtual QCoro::Task<QHash<QString, QStringList>>
    getParentTitleBreadcrumbList(QStringList folderUuids) = 0;

    // --- by date ---
    virtual QCoro::Task<QList<QVProject>> getProjectsByDate(QDateTime day, bool alsoAvailable,
                                                            bool completed) = 0;

    // --- counts ---
    // By default the active projects except the inbox.
    virtual QCoro::Task<qint64> getProjectCount(QList<QVObjectState> states = { QVObjectState::active },
                                                std::optional<QList<QVObjectStatus>> statuses = std::nullopt,
                                                QStringList uuidsToIgnore = {
                                                    QStringLiteral("vorn_box") }) = 0;
    // Active and completed projects anywhere below the folder.
    virtual QCoro::Task<qint64> getProjectCountByParent(QString folderUuid) = 0;
    // Folder internal id -> count of the projects below it.
    virtual QCoro::Task<QHash<qint64, qint64>> getProjectCountByParents(QList<qint64> folderIds,
                                                                        QList<QVObjectStatus> statuses) = 0;
    virtual QCoro::Task<qint64> getProjectCountByContext(QString contextUuid) = 0;
    // Context internal id (at least one) -> the count of its subtree.
    virtual QCoro::Task<QHash<qint64, qint64>> getProjectCountByContexts(QList<qint64> contextIds) = 0;
    virtual QCoro::Task<qint64> getProjectCountWithoutPriority() = 0;
};
