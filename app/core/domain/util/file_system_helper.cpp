/*
 * Classifies files purely by name, without opening them. The supported checks look the extension
 * up among the names of an enum, and the list checks apply them to each name until one matches.
 * fileTypeBy works separately, with its own suffix lists, so a new format may have to be added in
 * both places.
 */
#include "core/domain/util/file_system_helper.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <initializer_list>

namespace {

template<typename E> bool isOneOf(const QString &extension)
{
    // The enum's names are the list of supported extensions. The lookup gets lower-case text from
    // getFileExtension.
    return enumFromName<E>(extension).has_value();
}

bool endsWithAny(const QString &name, std::initializer_list<const char *> suffixes)
{
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&name](const char *suffix) { return name.endsWith(QLatin1String(suffix)); });
}

} // namespace

QString FileSystemHelper::getFileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Without a dot the whole name counts, so a bare "PNG" passes as the extension "png". A
    // trailing dot gives empty text.
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

bool FileSystemHelper::isImageSupported(const QString &name)
{
    return isOneOf<ImageFile>(getFileExtension(name));
}

bool FileSystemHelper::isVideoSupported(const QString &name)
{
    return isOneOf<VideoFile>(getFileExtension(name));
}

bool FileSystemHelper::isAudioSupported(const QString &name)
{
    return isOneOf<AudioFile>(getFileExtension(name));
}

bool FileSystemHelper::hasImages(const QStringList &names)
{
    // An empty list gives false.
    return std::any_of(names.begin(), names.end(), &FileSystemHelper::isImageSupported);
}

bool FileSystemHelper::hasVideos(const QStringList &names)
{
    return std::any_of(names.begin(), names.end(), &FileSystemHelper::isVideoSupported);
}

bool FileSystemHelper::hasAudio(const QStringList &names)
{
    return std::any_of(names.begin(), names.end(), &FileSystemHelper::isAudioSupported);
}

QVResourceType FileSystemHelper::fileTypeBy(const QString &fileName)
{
    // Lower-casing once lets the suffix lists be lower case only.
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".pdf")))
        return QVResourceType::pdf;
    // The suffixes include the dot, so a bare "txt" does not match here. Only the end counts:
    // "scan.pdf.txt" is text.
    if (endsWithAny(name, { ".txt", ".md", ".info" }))
        return QVResourceType::text;
    if (endsWithAny(name, { ".wav", ".mp3", ".ogg", ".flac", ".aac", ".wma", ".m4a", ".alac", ".amr" }))
        return QVResourceType::audio;
    if (endsWithAny(
            name,
            { ".mp4", ".avi", ".mkv", ".mov", ".wmv", ".flv", ".webm", ".3gp", ".m4v", ".mpeg", ".mpg" }))
        return QVResourceType::video;
    if (endsWithAny(
            name,
            { ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tiff", ".svg", ".webp", ".heif", ".heic", ".ico" }))
        return QVResourceType::image;
    // Names without a listed suffix fall back to the general kind.
    return QVResourceType::file;
}
