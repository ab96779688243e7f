/*
 * Keeps the program's and the device's self-description in set-once values that live for the whole
 * process. The `init` coroutines fill them from the Qt application object, so that object and its
 * version text must exist first; the getters and `apiAppInfo` read them afterwards. A second
 * `init` needs a `reset` before it.
 */
#include "internal/app_info.h"

#include "internal/set_once.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
SetOnce<QString> &appName()
{
    static SetOnce<QString> value("AppInfo.name");
    return value;
}
SetOnce<QString> &appPackageName()
{
    static SetOnce<QString> value("AppInfo.packageName");
    return value;
}
SetOnce<QString> &appVersion()
{
    static SetOnce<QString> value("AppInfo.version");
    return value;
}
SetOnce<QString> &appBuildNumber()
{
    static SetOnce<QString> value("AppInfo.buildNumber");
    return value;
}
SetOnce<QString> &deviceModel()
{
    static SetOnce<QString> value("DeviceInfo.model");
    return value;
}

// The program's version text "2.11.5+347" holds the version and, after "+", the build number.
QString versionPart(bool buildNumber)
{
    // For "2.11.5+347" the plus is at index 6: the left 6 characters give "2.11.5", the rest from
    // index 7 gives "347".
    const QString text = QCoreApplication::applicationVersion();
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    // Without a plus the whole text is the version and the build number is a null string.
    if (plus < 0)
        return buildNumber ? QString() : text;
    return buildNumber ? text.mid(plus + 1) : text.left(plus);
}

} // namespace

QCoro::Task<> AppInfo::init()
{
    appName().set(QCoreApplication::applicationName());
    // Only the last suffix is cut: "tool.v2.exe" becomes "tool.v2".
    appPackageName().set(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    appVersion().set(versionPart(false));
    appBuildNumber().set(versionPart(true));
    // Nothing is awaited; this statement is what makes the function a coroutine.
    co_return;
}

QString AppInfo::name()
{
    return appName().value();
}

QString AppInfo::packageName()
{
    return appPackageName().value();
}

QString AppInfo::version()
{
    return appVersion().value();
}

QString AppInfo::buildNumber()
{
    return appBuildNumber().value();
}

void AppInfo::reset()
{
    appName().reset();
    appPackageName().reset();
    appVersion().reset();
    appBuildNumber().reset();
}

QCoro::Task<> DeviceInfo::init()
{
    deviceModel().set(QStringLiteral("PC"));
    co_return;
}

QString DeviceInfo::model()
{
    return deviceModel().value();
}

void DeviceInfo::reset()
{
    deviceModel().reset();
}

ApiAppInfo apiAppInfo(std::shared_ptr<QNetworkAccessManager> client)
{
    // Filled by position from values read now, so both `init` calls must have run before.
    return ApiAppInfo { AppInfo::version(), AppInfo::packageName(), AppInfo::buildNumber(),
                        DeviceInfo::model(), std::move(client) };
}
