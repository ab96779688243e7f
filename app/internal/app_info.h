#pragma once

#include "core/data/api/api_app_info.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// What the running program says about itself: its name, package name, version and build number,
// taken once at start-up from the program's package information. Each value is set once; setting
// it again is an error.
class AppInfo
{
public:
    // Reads the package information: the program's name, the name of its executable, and its
    // version text "<version>+<build number>".
    static QCoro::Task<> init();

    static QString name();
    static QString packageName();
    static QString version();
    static QString buildNumber();

    // Forgets every value (tests, which start the application more than once in one process).
    static void reset();

private:
    AppInfo() = delete;
};

// The device the program runs on: always a desktop computer here.
class DeviceInfo
{
public:
    static QCoro::Task<> init();

    // "PC" once initialised.
    static QString model();
    static bool isMobilePhone() { return false; }

    static void reset();

private:
    DeviceInfo() = delete;
};

// The program and device as the cloud requests describe them, from AppInfo and DeviceInfo, with the
// program's client of the cloud API.
ApiAppInfo apiAppInfo(std::shared_ptr<QNetworkAccessManager> client);
