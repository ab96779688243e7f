#pragma once

#include <QtCore/QString>

#include <optional>

// The uuid of the object that a route location shows ("/project/abc" gives "abc"), or none for a
// location that shows no single object.
namespace ObjectHelper {
std::optional<QString> extractObjectUuid(const QString &location);
}

// Attachment routes use root ids in place of a folder uuid.
namespace TreeViewHelper {
// A uuid that is neither empty nor a root id is returned unchanged; otherwise the root id of the
// location's attachment route ("file_root", "media_root", "audio_root"), else `uuid` itself.
QString getResourceUuid(const QString &location, const QString &uuid);
} // namespace TreeViewHelper
