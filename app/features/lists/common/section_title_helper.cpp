#include "features/lists/common/section_title_helper.h"

#include "core/common/localization/localization.h"
#include "features/lists/common/lazy_task_item_info.h"

#include <typeinfo>

namespace {

// The status of a row. Done rows are almost all of a few classes, known by their type alone: a
// cast to the status mixin searches the row's class tree, comparing type names on the way.
const ObjectStatusContainerItem *statusOf(const ListItemInfo &row)
{
    const std::type_info &type = typeid(row);
    if (type == typeid(LazyTaskItemInfo))
        return &static_cast<const LazyTaskItemInfo &>(row);
    if (type == typeid(TaskItemInfo))
        return &static_cast<const TaskItemInfo &>(row);
    if (type == typeid(ProjectItemInfo))
        return &static_cast<const ProjectItemInfo &>(row);
    return dynamic_cast<const ObjectStatusContainerItem *>(&row);
}

} // namespace

QString SectionTitleHelper::generateCompletedSectionTitle(const QList<ListItemRef> &items)
{
    qsizetype cancelled = 0;
    for (const ListItemRef &item : items) {
        const ObjectStatusContainerItem *status = statusOf(*item);
        if (status && status->cancelled)
            ++cancelled;
    }
    if (cancelled == items.size())
        return translate(QStringLiteral("cancelled_title"));
    if (cancelled == 0)
        return translate(QStringLiteral("completed_title"));
    return translate(QStringLiteral("completed_and_cancelled_title"));
}
