#include "core/common/localization/localization.h"

// Stand-in until the translation tables land: every key shows as itself.
namespace {
QString &currentLocale()
{
    static QString locale = QStringLiteral("en");
    return locale;
}
} // namespace

QString Localization::text(const QString &key, const QVariantMap &arguments)
{
    Q_UNUSED(arguments);
    return key;
}

QString Localization::plural(const QString &key, qint64 count, const QVariantMap &arguments)
{
    Q_UNUSED(count);
    Q_UNUSED(arguments);
    return key;
}

QString Localization::locale()
{
    return currentLocale();
}

void Localization::setLocale(const QString &locale)
{
    currentLocale() = locale;
}
