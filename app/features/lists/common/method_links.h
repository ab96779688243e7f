#pragma once

#include <QtCore/QString>

// Addresses of the articles of the help site. The site has one address for the Russian interface
// and one for every other language; both are settings of the deployment (HelpSite, HelpSiteRu;
// see ServiceOrigins::value).
class MethodLinks
{
public:
    // The help site for the interface language, without a trailing "/".
    static QString helpSite();
    // site + "/method/" + article + "/".
    static QString article(const QString &name);
    // The article on linking objects, opened from the double-click hint.
    static QString linking();
    // The site's page on attachments (site + "/files"), opened from the empty attachment lists.
    static QString files();

private:
    MethodLinks() = delete;
};
