#pragma once

#include <QtCore/QString>

// The built-in folders, projects and contexts are stored with the names of the language of the
// first start. A name the user has left as it was (the default name in any interface language) is
// shown in the current language; a name the user gave is shown as it is.
class SystemObjectTitles
{
public:
    static QString shown(const QString &uuid, const QString &storedTitle);

private:
    SystemObjectTitles() = delete;
};
