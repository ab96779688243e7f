/*
 * Fixture for tests of the side-bar trees. Its helpers store folders, file folders, resources and
 * manual orders, and treeServices() hands a tree the services that work on the same source and the
 * same change notifier. Tests therefore store their rows first, then request or announce a build,
 * and compare the keys of the resulting nodes or the stored rows.
 */
#pragma once

#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "features/navigation_tree_view/navigation_tree_dependencies.h"
#include "features/navigation_tree_view/tree_item_data.h"
#include "support/commands_fixture.h"

// The side-bar trees over a fresh database (its built-in projects, folders and contexts included).
class NavigationTreeTest : public CommandsTest
{
protected:
    // Each call makes a new sorting repository and server clock, while source, storage and changes
    // stay those of the fixture, so a tree sees what the helpers stored.
    NavigationTreeDependencies treeServices()
    {
        return NavigationTreeDependencies {
            .commands = services,
            .files = { storage, services.transactions, changes },
            .orderSaver = ListOrderSaver::overRepository(
                std::make_shared<SortingDataRepository>(source),
                ServerClock(std::make_shared<ConfigServerTimeDiffSource>(source)), changes),
        };
    }
    // The keys of the node's children.
    static QStringList keys(const NodePtr &node)
    {
        QStringList result;
        for (const NodePtr &child : node->childrenAsList())
            result.append(child->key());
        return result;
    }
    // Depth first: a child's key is followed by those of its descendants, and the key of the given
    // node is left out. With b inside a, and c beside a, the result is a, b, c.
    static QStringList allKeys(const NodePtr &node)
    {
        QStringList result;
        for (const NodePtr &child : node->childrenAsList()) {
            result.append(child->key());
            result.append(allKeys(child));
        }
        return result;
    }
    QVFolder titledFolder(const QString &uuid, const QString &title,
                          std::optional<QString> parent = std::nullopt)
    {
        QVFolder value = object<QVFolder>(uuid);
        value.title = title;
        value.parentUuid = parent;
        return save(value);
    }
    QVFileFolder fileFolder(const QString &uuid, QVFileFolderType type, std::optional<QString> parent = {})
    {
        QVFileFolder value = object<QVFileFolder>(uuid);
        value.type = type;
        value.parentUuid = parent;
        return save(value);
    }
    // The returned value carries the internalId that the save gave, so it matches the stored row.
    QVResource resource(const QString &uuid, QVResourceType type, std::optional<QString> folder = {})
    {
        QVResource value(type, at(1),
                         QStringLiteral(R"({"fileName":"a","originalFileName":"a","fileSize":3})"), folder);
        value.uuid = uuid;
        value.internalId = testing_support::await(source->saveObject(value));
        return value;
    }
    void storeOrder(const QString &listId, QVSortingListType listType, QStringList order)
    {
        QVSorting sorting;
        sorting.listId = listId;
        sorting.listType = listType;
        sorting.type = QVSortingType::manually;
        sorting.listItems = order;
        sorting.changedDate = at(1);
        await(source->saveObject(sorting));
    }
    testing_support::TempFolder storageFolder;
    // Members are initialised in the order of declaration, so storageFolder has to stand above
    // this line for its path to exist here.
    std::shared_ptr<LocalFileStorage> storage = std::make_shared<LocalFileStorage>(storageFolder.path());

    // Inside the class these two hide testing_support::await, which is why they call it by its
    // qualified name.
    template<typename T> T await(QCoro::Task<T> &&task) { return testing_support::await(std::move(task)); }
    void await(QCoro::Task<> &&task) { testing_support::await(std::move(task)); }
};
