/*
 * Declares project storage that both the user-facing side and a cascading repository can use.
 * Called on its own, it takes the clock of its data source; inside a cascade it is built over the
 * transaction's handle with the clock passed along. Public saves end up in the private static
 * save, which completes or deletes the tasks of a project along with it. The reads return tasks
 * from the data source.
 */
#pragma once

#include "core/data/repository/now_corrector_mixin.h"
#include "core/domain/repository/project_repository.h"

#include <memory>

class DataSource;

// ProjectRepository over the data source. Work that continues after a suspension holds its own
// references to the data source and the sync configuration, never to the repository.
class ProjectDataRepository final : public ProjectRepository, public NowCorrectorMixin
{
public:
    // The data source must not be null: its clock is read during construction.
    explicit ProjectDataRepository(std::shared_ptr<DataSource> dataSource);
    // Over a transaction's handle, with the configuration of the repository that cascades.
    ProjectDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock);

    // Saving a project that is completed or deleted also changes its tasks. parentArchived tells
    // whether the parent line is archived; left empty, the project's own status is used. It
    // matters only for deletion, where it decides if archived tasks go too.
    QCoro::Task<qint64> saveProject(QVProject project, std::optional<bool> parentArchived) override;
    // Saves the listed projects without the task cascade of saveProject.
    QCoro::Task<> saveStatusChanges(QList<QVProject> projects) override;

    QCoro::Task<std::optional<QVProject>> getProject(QString uuid) override;
    // Asks for active and completed projects only, so the result can be shorter than the list of
    // uuids.
    QCoro::Task<QList<QVProject>> getProjectsByUuids(QStringList uuids) override;
    QCoro::Task<QList<QVProject>> getAllProjects(QList<QVObjectState> states,
                                                 std::optional<QList<QVObjectStatus>> statuses) override;
    // Hands out shared pointers to const projects, so a caller that wants to change one has to
    // copy it first.
    QCoro::Task<QList<std::shared_ptr<const QVProject>>>
    getTreeProjects(QList<QVObjectState> states, std::optional<QList<QVObjectStatus>> statuses) override;
    QCoro::Task<QList<QVProject>> getRootProjects() override;
    QCoro::Task<QList<QVProject>> getFavoriteProjects() override;
    QCoro::Task<QList<QVProject>> getFavoriteObjects() override;

    QCoro::Task<QList<QVProject>> getProjectsByParent(QString folderUuid, QList<QVObjectState> states,
                                                      QList<QVObjectStatus> statuses) override;
    QCoro::Task<QList<QVProject>> getProjectsByContext(QString contextUuid,
                                                       QList<QVObjectState> states) override;
    QCoro::Task<QList<QVProject>> getProjectsWithoutPriority() override;
    QCoro::Task<QHash<QString, qint64>> getProjectIconIdMap(QStringList projectUuids) override;
    // Expects the uuid of the parent folder, not that of the project.
    QCoro::Task<QStringList> getParentTitleBreadcrumb(QString parentUuid) override;
    QCoro::Task<QHash<QString, QStringList>> getParentTitleBreadcrumbList(QStringList folderUuids) override;

    QCoro::Task<QList<QVProject>> getProjectsByDate(QDateTime day, bool alsoAvailable,
                                                    bool completed) override;

    QCoro::Task<qint64> getProjectCount(QList<QVObjectState> states,
                                        std::optional<QList<QVObjectStatus>> statuses,
                                        QStringList uuidsToIgnore) override;
    // Counts active and completed projects; the caller cannot widen this to deleted ones.
    QCoro::Task<qint64> getProjectCountByParent(QString folderUuid) override;
    QCoro::Task<QHash<qint64, qint64>> getProjectCountByParents(QList<qint64> folderIds,
                                                                QList<QVObjectStatus> statuses) override;
    QCoro::Task<qint64> getProjectCountByContext(QString contextUuid) override;
    QCoro::Task<QHash<qint64, qint64>> getProjectCountByContexts(QList<qint64> contextIds) override;
    QCoro::Task<qint64> getProjectCountWithoutPriority() override;

    // Accepts projects only; for another type the returned task carries an UnimplementedError.
    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;
    QCoro::Task<std::optional<QVProject>> getObject(QString uuid) override;
    QCoro::Task<std::optional<QVProject>> getObjectById(qint64 internalId) override;
    QCoro::Task<QList<QVProject>> getObjectsByUuids(QStringList uuids) override;
    // Expects the uuid of the project, in contrast to the title breadcrumbs, which start at the
    // folder.
    QCoro::Task<QStringList> getParentUuidBreadcrumb(QString uuid) override;

private:
    // Static, so it cannot reach m_dataSource by mistake while it runs on a transaction's handle.
    static QCoro::Task<qint64> save(std::shared_ptr<DataSource> source, ServerClock clock, QVProject project,
                                    std::optional<bool> parentArchived);

    std::shared_ptr<DataSource> m_dataSource;
};
