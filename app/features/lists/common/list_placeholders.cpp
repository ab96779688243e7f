/*
 * Maps each kind of list to the localization keys, help article and icon of its empty state.
 * infoFor makes the choice as plain data without creating a widget, and build turns that data into
 * a ListPlaceholder by translating the keys and resolving the article to a link.
 */
#include "features/lists/common/list_placeholders.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/localization_helper.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/method_links.h"

ListPlaceholders::Info ListPlaceholders::infoFor(List list, bool isToday, const QString &projectUuid)
{
    switch (list) {
    case List::dailyPlan:
        // The day changes only the description: today uses dp_today_placeholder, any other day
        // dp_other_day_placeholder.
        return { QStringLiteral("daily_plan_title"),
                 isToday ? QStringLiteral("dp_today_placeholder")
                         : QStringLiteral("dp_other_day_placeholder"),
                 QStringLiteral("planning_your_day"), DesktopIcon::of(DesktopIcons::calendarMonth) };
    case List::favorites:
        return { QStringLiteral("favorite_title"), QStringLiteral("favorites_placeholder"),
                 QStringLiteral("favorites"), DesktopIcon::ofGlyph(0xE801) };
    case List::inbox:
        // The article name depends on the language: an underscore for the Russian locale, a hyphen
        // otherwise.
        return { QStringLiteral("vorn_box_title"), QStringLiteral("vorn_box_placeholder"),
                 LocalizationHelper::isRuLocale() ? QStringLiteral("vorn_box") : QStringLiteral("vorn-box"),
                 DesktopIcon::ofGlyph(DesktopIcons::inboxGlyph) };
    case List::contextTree:
        return { QStringLiteral("contexts_title"), QStringLiteral("context_placeholder"),
                 QStringLiteral("contexts"), DesktopIcon::ofGlyph(0xE803) };
    case List::noContext:
        return { QStringLiteral("no_context_title"), QStringLiteral("context_placeholder"),
                 QStringLiteral("contexts"), DesktopIcon::ofGlyph(0xE804) };
    // Shares its description and article with the two context lists, but has no icon.
    case List::priority:
        return { QStringLiteral("priority_title"), QStringLiteral("context_placeholder"),
                 QStringLiteral("contexts"), std::nullopt };
    case List::folderTree:
        return { QStringLiteral("folder_title"), QStringLiteral("folder_placeholder"),
                 QStringLiteral("projects"), DesktopIcon::ofGlyph(0xE80E) };
    case List::project: {
        // The id "1_step_actions" selects the one_step_actions title and its own description. Any
        // other id, the empty default included, gets the project texts; the article and icon are
        // the same for both.
        const bool oneStep = projectUuid == u"1_step_actions";
        return { oneStep ? QStringLiteral("one_step_actions") : QStringLiteral("project_title"),
                 oneStep ? QStringLiteral("one_step_actions_placeholder")
                         : QStringLiteral("project_placeholder"),
                 QStringLiteral("projects-how-to"), DesktopIcon::of(DesktopIcons::gridView) };
    }
    }
    // Every enumerator returns inside the switch, so only a value outside the enum gets here.
    // Leaving out a default label lets compilers warn when a new list has no case.
    return {};
}

// The texts are translated once, at the time of the call. The widget is created without a parent,
// so the caller has to give it one or delete it.
ListPlaceholder *ListPlaceholders::build(List list, bool isToday, const QString &projectUuid)
{
    const Info info = infoFor(list, isToday, projectUuid);
    return new ListPlaceholder(Localization::text(info.titleKey), Localization::text(info.descriptionKey),
                               MethodLinks::article(info.article), info.icon);
}
