/*
 * Puts the AiDialogRepository interface in front of a data source, for which a forward declaration
 * is enough here because the class holds only a shared_ptr to it.
 */
#pragma once

#include "core/domain/repository/ai_dialog_repository.h"

#include <memory>

class DataSource;

// AiDialogRepository over the data source.
class AiDialogDataRepository final : public AiDialogRepository
{
public:
    explicit AiDialogDataRepository(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<QList<AiDialogTitle>> getAiDialogTitles() override;
    QCoro::Task<std::optional<AiDialogData>> getAiDialogById(qint64 internalId) override;
    QCoro::Task<> deleteAiDialogById(qint64 internalId) override;
    QCoro::Task<> deleteAllAiDialogs() override;
    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;

private:
    // Shared ownership keeps the data source alive at least as long as this repository.
    std::shared_ptr<DataSource> m_dataSource;
};
