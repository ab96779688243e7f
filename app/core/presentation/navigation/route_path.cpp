/*
 * Turns route names and parameter values into location texts and takes such texts apart again.
 * Building escapes each value on its own before the slashes are put between them, and reading
 * splits at the slashes before it decodes, so a slash inside a value survives the round trip.
 */
#include "core/presentation/navigation/route_path.h"

#include <QtCore/QByteArray>

RoutePath::RoutePath(QString name, QStringList parameters)
    : m_name(std::move(name))
    , m_parameters(std::move(parameters))
{ }

QString RoutePath::path() const
{
    if (m_parameters.isEmpty())
        return m_name;
    return m_name + QStringLiteral("/:") + m_parameters.join(QStringLiteral("/:"));
}

QString RoutePath::locationWith(const QStringList &values) const
{
    QString location = QLatin1Char('/') + m_name;
    for (const QString &value : values)
        location += QLatin1Char('/') + RouteLocation::encodeSegment(value);
    return location;
}

QString RouteLocation::firstSegment(const QString &location)
{
    const qsizetype start = location.startsWith(QLatin1Char('/')) ? 1 : 0;
    const qsizetype end = location.indexOf(QLatin1Char('/'), start);
    // For "/project/abc/3" the start is 1 and the end is 8, so 7 characters are taken; without a
    // further slash, -1 takes the rest.
    return location.mid(start, end < 0 ? -1 : end - start);
}

QString RouteLocation::withoutParams(const QString &location)
{
    return QLatin1Char('/') + firstSegment(location);
}

QStringList RouteLocation::segments(const QString &location)
{
    const QString body = location.startsWith(QLatin1Char('/')) ? location.mid(1) : location;
    // "/" gives a list with one empty segment, not an empty list.
    QStringList result = body.split(QLatin1Char('/'));
    for (QString &segment : result)
        segment = decodeSegment(segment);
    return result;
}

QString RouteLocation::encodeSegment(const QString &value)
{
    QString encoded;
    encoded.reserve(value.size());
    for (const QChar c : value) {
        // The percent sign has to be escaped too: a value "%2F" becomes "%252F" and reads back as
        // "%2F", not as "/".
        if (c == QLatin1Char('%'))
            encoded += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            encoded += QStringLiteral("%2F");
        else
            encoded += c;
    }
    return encoded;
}

QString RouteLocation::decodeSegment(const QString &segment)
{
    if (!segment.contains(QLatin1Char('%')))
        return segment;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(segment.toUtf8()));
}
