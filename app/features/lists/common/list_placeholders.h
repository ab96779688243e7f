#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QString>

#include <optional>

class ListPlaceholder;

// The placeholders of the object lists: their texts, help articles and icons.
class ListPlaceholders
{
public:
    enum class List { dailyPlan, favorites, inbox, contextTree, noContext, priority, folderTree, project };

    struct Info
    {
        QString titleKey;
        QString descriptionKey;
        QString article; // of the help site, for the interface language
        std::optional<DesktopIcon> icon;
    };

    // `isToday`: the daily plan shows today; `projectUuid`: the project a project list shows.
    static Info infoFor(List list, bool isToday = true, const QString &projectUuid = {});
    static ListPlaceholder *build(List list, bool isToday = true, const QString &projectUuid = {});

private:
    ListPlaceholders() = delete;
};
