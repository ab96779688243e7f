/*
 * Picks the caption of a running-item card by looking up the ordered pair of running and inspected
 * kinds in a table filled once by the constructor, then translating the key found.
 */
#include "features/inspector_view/presentation/widgets/iv_timer_localization_helper.h"

#include "core/common/localization/localization.h"

namespace {

// The order matters: a task running in a project gives "active_task_in_project", while the same
// kinds swapped match no entry and fall back to "time_tracker_title".
std::pair<int, int> pairOf(QVObjectType running, QVObjectType inspected)
{
    return { static_cast<int>(running), static_cast<int>(inspected) };
}

} // namespace

IvTimerLocalizationHelper::IvTimerLocalizationHelper()
{
    using T = QVObjectType;
    m_keys = {
        { pairOf(T::task, T::project), QStringLiteral("active_task_in_project") },
        { pairOf(T::task, T::folder), QStringLiteral("active_task_in_category") },
        { pairOf(T::task, T::context), QStringLiteral("active_task_in_context") },
        { pairOf(T::project, T::folder), QStringLiteral("active_project_in_category") },
        { pairOf(T::project, T::context), QStringLiteral("active_project_in_context") },
        { pairOf(T::context, T::context), QStringLiteral("active_subcontext_in_context") },
        { pairOf(T::folder, T::folder), QStringLiteral("active_subcategory_in_category") },
    };
}

QString IvTimerLocalizationHelper::getActiveObjectTitle(QVObjectType running, QVObjectType inspected) const
{
    return translate(m_keys.value(pairOf(running, inspected), QStringLiteral("time_tracker_title")));
}
