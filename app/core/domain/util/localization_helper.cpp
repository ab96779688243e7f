#include "core/domain/util/localization_helper.h"

#include "core/common/localization/localization.h"

#include <QtCore/QLocale>

bool LocalizationHelper::isRuLocale()
{
    return Localization::locale() == QLatin1String("ru");
}

QString LocalizationHelper::tasks(qint64 count)
{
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
    static const QStringList languages = { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                           QStringLiteral("it"), QStringLiteral("es"), QStringLiteral("pt"),
                                           QStringLiteral("ja"), QStringLiteral("ru"), QStringLiteral("uk") };
    const QString language = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    Localization::setLocale(languages.contains(language) ? language : QStringLiteral("en"));
}
