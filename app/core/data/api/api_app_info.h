#pragma once

#include <QtCore/QString>

// What the user-agent header tells about the running program. The shell makes it once the
// application information is known and hands it to whatever sends requests.
struct ApiAppInfo
{
    QString version;
    QString packageName;
    QString buildNumber;
    QString deviceModel;
};
