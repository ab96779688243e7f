/*
 * Builds help addresses by appending fixed paths to the base that helpSite() picks by interface
 * language and reads on each call.
 */
#include "features/lists/common/method_links.h"

#include "core/common/service_origins.h"
#include "core/domain/util/localization_helper.h"

QString MethodLinks::helpSite()
{
    QString site = ServiceOrigins::value(LocalizationHelper::isRuLocale() ? QStringLiteral("HelpSiteRu")
                                                                          : QStringLiteral("HelpSite"));
    // Strips every trailing slash, so "site//" becomes "site" and the appended paths, which begin
    // with "/", don't double it.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString MethodLinks::article(const QString &name)
{
    return helpSite() + QStringLiteral("/method/") + name + QLatin1Char('/');
}

QString MethodLinks::linking()
{
    return helpSite() + QStringLiteral("/method/linking");
}

QString MethodLinks::files()
{
    return helpSite() + QStringLiteral("/files");
}
