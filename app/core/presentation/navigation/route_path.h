#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

// One route of the router by name and parameter names. A location of the route is "/" + name,
// followed by one path segment per parameter value ("/project/<uuid>/<routeId>").
class RoutePath
{
public:
    RoutePath(QString name, QStringList parameters = {});

    const QString &name() const { return m_name; }
    const QStringList &parameters() const { return m_parameters; }

    // The name alone, or the name followed by "/:" and the parameter names joined with "/:"
    // ("project/:projectUuid/:routeId").
    QString path() const;

    // "/" + name, then "/" + each value as one path segment. No route id is added: callers that
    // open a route with a "routeId" parameter append one when they push.
    QString locationWith(const QStringList &values = {}) const;

    bool operator==(const RoutePath &other) const = default;

private:
    QString m_name;
    QStringList m_parameters;
};

// The instance id of one opened page of a list route ("/project/<uuid>/<routeId>"): two pages of
// the same kind in one page stack each have their own.
struct RouteId
{
    qint64 routeId = 0;

    bool operator==(const RouteId &other) const = default;
};

// Location texts: "/" followed by segments separated by "/". A parameter value is stored as one
// segment: "%" and "/" inside it are percent-encoded, every other character stays as it is, so a
// uuid or a number reads the same in the location as in the value. Reading a segment undoes any
// percent-encoding in it, so a value written already encoded as one URI component reads back too.
namespace RouteLocation {
// The first segment ("project" for "/project/abc/3"); empty for "/".
QString firstSegment(const QString &location);
// "/" + the first segment.
QString withoutParams(const QString &location);
// All segments after the leading "/", decoded.
QStringList segments(const QString &location);

QString encodeSegment(const QString &value);
QString decodeSegment(const QString &segment);
} // namespace RouteLocation
