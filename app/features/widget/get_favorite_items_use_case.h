#pragma once

#include "features/lists/common/object_list_dependencies.h"
#include "features/widget/widget_data_mapper.h"

// The favourites: folders, then contexts, then projects, then the open tasks in the favourites'
// order (recurrence events are not read).
class GetFavoriteItemsUseCase
{
public:
    GetFavoriteItemsUseCase(ObjectListDependencies dependencies, WidgetDataMapper mapper);

    QCoro::Task<QList<WidgetListItemData>> call() const;

private:
    ObjectListDependencies m_dependencies;
    WidgetDataMapper m_mapper;
};
