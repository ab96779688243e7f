/*
 * Looks up service settings by key and checks whether a configured text can serve as an origin.
 * The environment comes before the settings file, and nothing is cached, so a change takes effect
 * at the next call. The origin getters return the configured text unchecked; the check is a
 * separate step for the caller.
 */
#include "core/common/service_origins.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

namespace {

QString &settingsFileOverride()
{
    static QString path;
    return path;
}

QString settingsFile()
{
    if (!settingsFileOverride().isEmpty())
        return settingsFileOverride();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("services.ini"));
}

QString environmentName(const QString &key)
{
    // "ApiOrigin" → "QV_API_ORIGIN"
    QString snake = key;
    // Puts an underscore wherever a capital follows a lowercase letter or digit, so
    // "AllowLoopbackHttp" becomes "QV_ALLOW_LOOPBACK_HTTP".
    snake.replace(QRegularExpression(QStringLiteral("([a-z0-9])([A-Z])")), QStringLiteral("\\1_\\2"));
    return QStringLiteral("QV_") + snake.toUpper();
}

} // namespace

QString ServiceOrigins::apiOrigin()
{
    return value(QStringLiteral("ApiOrigin"));
}

QString ServiceOrigins::eventsOrigin()
{
    return value(QStringLiteral("EventsOrigin"));
}

QString ServiceOrigins::value(const QString &key)
{
    const QByteArray name = environmentName(key).toUtf8();
    // A variable that is set but empty still counts, and so hides the file's value.
    if (qEnvironmentVariableIsSet(name.constData()))
        return qEnvironmentVariable(name.constData()).trimmed();
    const QString file = settingsFile();
    if (file.isEmpty() || !QFile::exists(file))
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(key).toString().trimmed();
}

bool ServiceOrigins::allowsLoopbackHttp()
{
    const QString text = value(QStringLiteral("AllowLoopbackHttp")).toLower();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

std::optional<QString> ServiceOrigins::usableOrigin(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        const QHostAddress address(url.host());
        if (address.isNull() || !address.isLoopback() || !allowsLoopbackHttp())
            return std::nullopt;
    } else if (scheme != QLatin1String("https")) {
        return std::nullopt;
    }
    // Keeps scheme, host and port: with port 8443 and path "/v1", the port stays and the path
    // goes.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

void ServiceOrigins::setSettingsFile(const QString &path)
{
    // An empty path brings back the default location.
    settingsFileOverride() = path;
}
