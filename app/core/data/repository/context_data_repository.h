/*
 * Declares context storage with two bases: the domain interface that callers use and the mixin
 * that supplies the clock for saves. The choice of constructor settles whether that clock is taken
 * from the data source or handed over by a cascade already under way.
 */
#pragma once

#include "core/data/repository/now_corrector_mixin.h"
#include "core/domain/repository/context_repository.h"

#include <memory>

class DataSource;

// ContextRepository over the data source. Work that continues after a suspension holds its own
// references to the data source and the sync configuration, never to the repository.
class ContextDataRepository final : public ContextRepository, public NowCorrectorMixin
{
public:
    explicit ContextDataRepository(std::shared_ptr<DataSource> dataSource);
    // Over a transaction's handle, with the configuration of the repository that cascades.
    ContextDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock);

    // Saving a context whose state is deleted also changes its sub-contexts and the projects and
    // tasks linked to it. The id returned is that of the given context, and the caller's copy does
    // not receive the new changedDate.
    QCoro::Task<qint64> saveContext(QVContext context) override;

    QCoro::Task<std::optional<QVContext>> getContext(QString uuid) override;
    QCoro::Task<QList<QVContext>> getContextsByUuids(QStringList uuids, QList<QVObjectState> states) override;
    QCoro::Task<QList<QVContext>> getAllContexts(QList<QVObjectState> states) override;
    QCoro::Task<QList<std::shared_ptr<const QVContext>>>
    getTreeContexts(QList<QVObjectState> states) override;
    QCoro::Task<QList<QVContext>> getRootContexts() override;
    QCoro::Task<QList<QVContext>> getFavoriteContexts() override;
    QCoro::Task<QList<QVContext>> getFavoriteObjects() override;
    QCoro::Task<QList<QVContext>> getContextsByParent(QString contextUuid,
                                                      QList<QVObjectState> states) override;
    QCoro::Task<QHash<QString, QStringList>> getParentTitleBreadcrumbList(QStringList contextUuids) override;

    QCoro::Task<qint64> getContextCount(QList<QVObjectState> states, QStringList uuidsToIgnore) override;
    QCoro::Task<qint64> getChildCount(QString contextUuid) override;
    QCoro::Task<QHash<qint64, qint64>> getChildCountByParents(QList<qint64> contextIds) override;

    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;
    QCoro::Task<std::optional<QVContext>> getObject(QString uuid) override;
    QCoro::Task<std::optional<QVContext>> getObjectById(qint64 internalId) override;
    // Finds active contexts only; use getContextsByUuids to choose other states.
    QCoro::Task<QList<QVContext>> getObjectsByUuids(QStringList uuids) override;
    QCoro::Task<QStringList> getParentUuidBreadcrumb(QString uuid) override;

private:
    // Static, with parameters by value, so that the coroutine frame owns all it needs across
    // suspensions and has no pointer to the repository.
    static QCoro::Task<qint64> save(std::shared_ptr<DataSource> source, ServerClock clock, QVContext context);

    std::shared_ptr<DataSource> m_dataSource;
};
