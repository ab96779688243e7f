/*
 * Passes each dialog operation to the shared data source and returns its task unchanged, adding
 * only a class check in front of saveObject.
 */
#include "core/data/repository/ai_dialog_data_repository.h"

#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/failed_task.h"
#include "core/domain/model/ai_dialog_data.h"

AiDialogDataRepository::AiDialogDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<QList<AiDialogDataRepository::AiDialogTitle>> AiDialogDataRepository::getAiDialogTitles()
{
    return m_dataSource->getAiDialogTitles();
}

QCoro::Task<std::optional<AiDialogData>> AiDialogDataRepository::getAiDialogById(qint64 internalId)
{
    return m_dataSource->getAiDialogById(internalId);
}

QCoro::Task<> AiDialogDataRepository::deleteAiDialogById(qint64 internalId)
{
    return m_dataSource->deleteAiDialogById(internalId);
}

QCoro::Task<> AiDialogDataRepository::deleteAllAiDialogs()
{
    return m_dataSource->deleteAllAiDialogs();
}

QCoro::Task<qint64> AiDialogDataRepository::saveObject(const QVBaseObject &object)
{
    // The cast tests the real class of the object, subclasses included, and not the kind that
    // objectType() reports.
    if (dynamic_cast<const AiDialogData *>(&object))
        return m_dataSource->saveObject(object);
    // The refusal travels in the returned task, so a caller meets it where it awaits the result,
    // as it would a failure of the save itself.
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("Conversation storage cannot save %1").arg(enumText(object.objectType())))));
}
