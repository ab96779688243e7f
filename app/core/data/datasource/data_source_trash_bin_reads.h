/*
 * Declares the trash reads, where a page of entries comes first and the objects of each kind are
 * loaded by uuid afterwards.
 */
#pragma once

#include "core/domain/reads/trash_bin_reads.h"

#include <memory>

class DataSource;

// The trash's reads over the database.
class DataSourceTrashBinReads final : public TrashBinReads
{
public:
    explicit DataSourceTrashBinReads(std::shared_ptr<DataSource> source);

    QCoro::Task<QList<TrashEntry>> getDeletedPage(int offset, int limit) override;
    QCoro::Task<QList<QVFolder>> getDeletedFolders(QStringList uuids) override;
    QCoro::Task<QList<QVContext>> getDeletedContexts(QStringList uuids) override;
    QCoro::Task<QList<QVProject>> getDeletedProjects(QStringList uuids) override;
    QCoro::Task<QList<QVTask>> getDeletedTasks(QStringList uuids) override;

private:
    // The reads dereference it, so it must not be null; shared ownership keeps it alive as long as
    // this object.
    std::shared_ptr<DataSource> m_source;
};
