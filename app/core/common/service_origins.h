#pragma once

#include <QtCore/QString>

#include <optional>

// The addresses of the outside services. They are settings read at run time, never built in:
// first the environment (QV_API_ORIGIN, QV_EVENTS_ORIGIN, QV_ALLOW_LOOPBACK_HTTP), then the file
// "services.ini" in the application-support folder (keys ApiOrigin, EventsOrigin,
// AllowLoopbackHttp). An empty value means the service is not configured.
//
// Only https origins are used. Plain http is accepted for a loopback address (127.0.0.0/8, ::1)
// when AllowLoopbackHttp is true; the tests talk to their local server that way.
class ServiceOrigins
{
public:
    static QString apiOrigin();
    static QString eventsOrigin();

    // The value of a setting: the environment variable QV_ + the key in upper snake case
    // ("ApiOrigin" → QV_API_ORIGIN), else the key in the settings file; empty when absent.
    static QString value(const QString &key);
    static bool allowsLoopbackHttp();

    // The origin ("scheme://host[:port]", no trailing slash) when `text` names one the
    // application may use; none for an empty, malformed or refused address.
    static std::optional<QString> usableOrigin(const QString &text);

    // The settings file to read instead of the default one (tests); empty restores the default.
    static void setSettingsFile(const QString &path);

private:
    ServiceOrigins() = delete;
};
