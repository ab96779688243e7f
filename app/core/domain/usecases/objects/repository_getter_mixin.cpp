#include "core/domain/usecases/objects/repository_getter_mixin.h"

#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/repetition_helper.h"

namespace {

template<typename T, typename R> class TypedObjectRepository final : public ObjectRepository
{
public:
    TypedObjectRepository(QVObjectType type, R &repository)
        : m_type(type)
        , m_repository(repository)
    { }

    QVObjectType type() const override { return m_type; }

    QCoro::Task<std::shared_ptr<QVObject>> getObject(QString uuid) override
    {
        std::optional<T> object = co_await m_repository.getObject(std::move(uuid));
        if (!object)
            co_return std::shared_ptr<QVObject>();
        co_return std::shared_ptr<QVObject>(std::make_shared<T>(std::move(*object)));
    }

    QCoro::Task<qint64> saveObject(const QVObject &object) override
    {
        return m_repository.saveObject(object);
    }

private:
    QVObjectType m_type;
    R &m_repository;
};

template<typename T, typename R> std::unique_ptr<ObjectRepository> typed(QVObjectType type, R &repository)
{
    return std::make_unique<TypedObjectRepository<T, R>>(type, repository);
}

} // namespace

std::unique_ptr<ObjectRepository> repositoryByType(Repositories &repositories, QVObjectType type)
{
    switch (type) {
    case QVObjectType::task:
        return typed<QVTask>(type, repositories.tasks());
    case QVObjectType::project:
        return typed<QVProject>(type, repositories.projects());
    case QVObjectType::folder:
        return typed<QVFolder>(type, repositories.folders());
    case QVObjectType::context:
        return typed<QVContext>(type, repositories.contexts());
    case QVObjectType::checklist:
        return typed<QVChecklist>(type, repositories.checklists());
    case QVObjectType::fileFolder:
        return typed<QVFileFolder>(type, repositories.fileFolders());
    default:
        throw UnsupportedOperationException(QStringLiteral("Unsupported object type: ") + enumText(type));
    }
}
