#pragma once

#include "features/lists/common/object_list_dependencies.h"
#include "features/widget/widget_data_mapper.h"

// The open tasks of one project ("vorn_box" for the inbox) in the project list's order.
class GetProjectItemsUseCase
{
public:
    GetProjectItemsUseCase(QString projectUuid, ObjectListDependencies dependencies, WidgetDataMapper mapper);

    QCoro::Task<QList<WidgetListItemData>> call() const;

private:
    QString m_projectUuid;
    ObjectListDependencies m_dependencies;
    WidgetDataMapper m_mapper;
};
