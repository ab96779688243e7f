/*
 * Adds to the project lists' fixture what tests of contexts need: creating contexts, linking tasks
 * and projects to them, and storing a manual order. The creating helpers take a map of extra
 * columns, which under() and deleted() supply, so variations are composed by the caller with
 * with().
 */
#pragma once

#include "core/domain/repository/sorting_repository.h"
#include "support/project_lists_fixture.h"

// The project lists' database with helpers for contexts and their links.
class ContextsTest : public ProjectListsTest
{
protected:
    qint64 context(const QString &uuid, ColumnMap extra = {})
    {
        return object(QStringLiteral("Context"), uuid, extra);
    }
    static ColumnMap under(const QString &parent)
    {
        return { { QStringLiteral("parent_id"), ref(QStringLiteral("Context"), parent) } };
    }
    // Writes nothing by itself: it is a column map to pass as `extra`, alone or merged with
    // others.
    static ColumnMap deleted() { return { { QStringLiteral("state"), 1 } }; }
    // A task of the inbox linked to `contexts`.
    void taskWith(const QString &uuid, const QVariantList &contexts, ColumnMap extra = {})
    {
        link(QStringLiteral("Task"), task(uuid, extra), contexts);
    }
    void projectWith(const QString &uuid, const QVariantList &contexts, ColumnMap extra = {})
    {
        link(QStringLiteral("Project"), project(uuid, extra), contexts);
    }
    void storeOrder(const QString &listId, const QStringList &uuids)
    {
        QVSorting sorting;
        sorting.listType = QVSortingListType::context;
        sorting.listId = listId;
        sorting.type = QVSortingType::manually;
        sorting.listItems = uuids;
        sorting.state = QVObjectState::active;
        sorting.changedDate = now();
        // Waits for the save, so a list read right after this call sees the new order.
        testing_support::await(listDependencies().sortings->saveSorting(sorting));
    }
    static QStringList uuidsOf(const QList<ListItemRef> &items)
    {
        QStringList uuids;
        for (const ListItemRef &item : items)
            uuids.append(item->uuid);
        return uuids;
    }
};
