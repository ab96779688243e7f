/*
 * Turns counts of objects into texts by looking up one plural key per kind of object, and hands
 * the system locale's name to Localization at start-up. It keeps no state of its own, so each text
 * depends on the locale that Localization holds at the time of the call.
 */
#include "core/domain/util/localization_helper.h"

#include "core/common/localization/localization.h"

#include <QtCore/QLocale>

bool LocalizationHelper::isRuLocale()
{
    return Localization::locale() == QLatin1String("ru");
}

QString LocalizationHelper::tasks(qint64 count)
{
    // Only tasks have a fixed text for 0; the other kinds send 0 through their plural key like any
    // other count.
    if (count == 0)
        return translate(QStringLiteral("no_tasks_title"));
    return translatePlural(QStringLiteral("task_count"), count);
}

QString LocalizationHelper::projects(qint64 count)
{
    return translatePlural(QStringLiteral("project_count"), count);
}

QString LocalizationHelper::contexts(qint64 count)
{
    return translatePlural(QStringLiteral("context_count"), count);
}

QString LocalizationHelper::folders(qint64 count)
{
    return translatePlural(QStringLiteral("folder_count"), count);
}

QString LocalizationHelper::checklists(qint64 count)
{
    return translatePlural(QStringLiteral("checklist_count"), count);
}

void LocalizationHelper::prepareLocalization()
{
    // The device's language only: the interface language the user chose stays as it is.
    Localization::useDeviceLocale(QLocale::system().name());
}
