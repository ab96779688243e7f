#pragma once

#include "features/lists/common/object_list_dependencies.h"
#include "features/widget/widget_data_mapper.h"

// The content of one context: its active sub-contexts, its open projects and tasks (their chips
// without this context). "no_context" lists only the tasks without any context, in the order of
// that list.
class GetContextItemsUseCase
{
public:
    GetContextItemsUseCase(QString contextUuid, ObjectListDependencies dependencies, WidgetDataMapper mapper);

    QCoro::Task<QList<WidgetListItemData>> call() const;

private:
    QString m_contextUuid;
    ObjectListDependencies m_dependencies;
    WidgetDataMapper m_mapper;
};
