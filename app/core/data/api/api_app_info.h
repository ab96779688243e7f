#pragma once

#include <QtCore/QString>

#include <memory>

class QNetworkAccessManager;

// What the user-agent header tells about the running program, and the program's client of the
// cloud API that its requests go through (kept open between requests). The shell makes it once the
// application information is known and hands it to whatever sends requests.
struct ApiAppInfo
{
    QString version;
    QString packageName;
    QString buildNumber;
    QString deviceModel;
    std::shared_ptr<QNetworkAccessManager> client;
};
