#pragma once

#include "core/data/datasource/data_source_search_reads.h"
#include "features/search/get_search_list_use_case.h"
#include "internal/object_list_wiring.h"
#include "support/daily_plan_fixture.h"

// A database with the daily plan's services and the search's lean read over it.
class SearchTest : public DailyPlanTest
{
protected:
    std::unique_ptr<GetSearchListUseCase> loaded()
    {
        auto useCase = std::make_unique<GetSearchListUseCase>(std::make_shared<DataSourceSearchReads>(source),
                                                              ObjectListWiring::rows());
        testing_support::await(useCase->pullDatabaseData());
        return useCase;
    }

    // The uuids of the rows, leaving out the built-in objects every database has.
    static QStringList own(const ListInfo &info)
    {
        QStringList result;
        for (const ListItemRef &row : info.items)
            if (!ListItemsFactory::builtInObjectUuids().contains(row->uuid) &&
                !row->uuid.startsWith(u"no_context"))
                result.append(row->uuid);
        return result;
    }
    static QStringList all(const ListInfo &info)
    {
        QStringList result;
        for (const ListItemRef &row : info.items)
            result.append(row->uuid);
        return result;
    }
    static ColumnMap memo(const QString &text) { return { { QStringLiteral("memo"), text } }; }
};
