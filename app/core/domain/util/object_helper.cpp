/*
 * Reads the object's uuid out of a route: the prefix decides whether the route shows an object,
 * and the segment after it is the candidate. Attachment routes pass the candidate on to
 * getResourceUuid, which puts the route's root id in place of an empty or root value.
 */
#include "core/domain/util/object_helper.h"

#include <QtCore/QStringList>

namespace {

// A plain text prefix that does not stop at a slash: "/projects" also starts with "/project",
// which is why extractObjectUuid rules out the list routes by exact comparison.
bool startsWith(const QString &location, const char *prefix)
{
    return location.startsWith(QLatin1String(prefix));
}

bool isAttachmentRoute(const QString &location)
{
    return location != QLatin1String("/resource_dashboard") &&
        (startsWith(location, "/resource_files") || startsWith(location, "/resource_images") ||
         startsWith(location, "/resource_audio_recordings"));
}

} // namespace

std::optional<QString> ObjectHelper::extractObjectUuid(const QString &location)
{
    const bool attachment = isAttachmentRoute(location);
    const bool showsObject = startsWith(location, "/folder") ||
        (location != QLatin1String("/projects") && startsWith(location, "/project")) ||
        (location != QLatin1String("/contexts") && startsWith(location, "/context")) || attachment;
    if (!showsObject)
        return std::nullopt;
    // The leading slash makes the first segment empty: "/project/abc" splits into "", "project"
    // and "abc", so the uuid is at index 2. "/folder" has two segments and gives none, while
    // "/folder/" has three and gives an empty string.
    const QStringList segments = location.split(QLatin1Char('/'));
    if (segments.size() < 3)
        return std::nullopt;
    const QString candidate = segments.at(2);
    return attachment ? TreeViewHelper::getResourceUuid(location, candidate) : candidate;
}

QString TreeViewHelper::getResourceUuid(const QString &location, const QString &uuid)
{
    static const QStringList roots = { QStringLiteral("file_root"), QStringLiteral("media_root"),
                                       QStringLiteral("audio_root") };
    // A root id is not returned as it is, because it may belong to another route: "media_root" on
    // "/resource_files" becomes "file_root".
    if (!uuid.isEmpty() && !roots.contains(uuid))
        return uuid;
    if (startsWith(location, "/resource_files"))
        return QStringLiteral("file_root");
    if (startsWith(location, "/resource_images"))
        return QStringLiteral("media_root");
    if (startsWith(location, "/resource_audio_recordings"))
        return QStringLiteral("audio_root");
    return uuid;
}
