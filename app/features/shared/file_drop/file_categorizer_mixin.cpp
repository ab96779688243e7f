/*
 * Sorts dropped files into four kinds by name alone; the content is not looked at. categoryOf
 * decides for one name, categorizeFiles builds the four lists from it, firstCategory picks one
 * list, and handleDroppedFiles passes that list to its handler. The functions are static and keep
 * no state between calls.
 */
#include "features/shared/file_drop/file_categorizer_mixin.h"

#include "core/domain/util/file_system_helper.h"

namespace {

// The image extensions of a dropped file: "icon" (not "ico") and "wbmp" count as pictures here.
bool isDroppedImage(const QString &extension)
{
    static const QStringList extensions {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("bmp"),  QStringLiteral("tiff"), QStringLiteral("svg"),  QStringLiteral("webp"),
        QStringLiteral("heif"), QStringLiteral("heic"), QStringLiteral("icon"), QStringLiteral("wbmp")
    };
    // The comparison is case-sensitive, so the extension has to arrive in lower case and without
    // its dot.
    return extensions.contains(extension);
}

bool isDroppedVideo(const QString &extension)
{
    return extension == QLatin1String("mp4") || extension == QLatin1String("mov");
}

} // namespace

AttachedFileType FileCategorizerMixin::categoryOf(const QString &fileName)
{
    // A name without "." has no extension (a file called "mp3" is no audio file).
    if (!fileName.contains(QLatin1Char('.')))
        return AttachedFileType::file;
    // The order of the checks decides: a name accepted as audio is not tested for image or video
    // any more.
    if (FileSystemHelper::isAudioSupported(fileName))
        return AttachedFileType::audio;
    const QString extension = FileSystemHelper::getFileExtension(fileName);
    if (isDroppedImage(extension))
        return AttachedFileType::image;
    if (isDroppedVideo(extension))
        return AttachedFileType::video;
    return AttachedFileType::file;
}

QList<FileCategorizerMixin::Category>
FileCategorizerMixin::categorizeFiles(const QList<PlatformFileData> &files)
{
    // The four entries exist from the start, so callers can rely on their number and order even
    // for an empty input.
    QList<Category> categories { { AttachedFileType::audio, {} },
                                 { AttachedFileType::image, {} },
                                 { AttachedFileType::video, {} },
                                 { AttachedFileType::file, {} } };
    for (const PlatformFileData &file : files) {
        const AttachedFileType type = categoryOf(file.fileName);
        for (Category &category : categories) {
            if (category.first == type)
                category.second.append(file);
        }
    }
    return categories;
}

std::optional<FileCategorizerMixin::Category>
FileCategorizerMixin::firstCategory(const QList<PlatformFileData> &files)
{
    const QList<Category> categories = categorizeFiles(files);
    // This order differs from that of the lists: for "a.png" and "b.pdf" the result is the file
    // kind with "b.pdf", although image stands before file in categories.
    for (const AttachedFileType type : { AttachedFileType::file, AttachedFileType::audio,
                                         AttachedFileType::image, AttachedFileType::video }) {
        for (const Category &category : categories) {
            if (category.first == type && !category.second.isEmpty())
                return category;
        }
    }
    return std::nullopt;
}

void FileCategorizerMixin::handleDroppedFiles(
    const QList<PlatformFileData> &files, const QList<std::pair<AttachedFileType, FilesHandler>> &handlers,
    const std::function<void()> &onDone)
{
    const std::optional<Category> category = firstCategory(files);
    if (!category)
        return;
    for (const auto &[type, handler] : handlers) {
        // An empty handler is passed over, so a later entry for the same kind can still take the
        // files. The break keeps the files from being handed out twice.
        if (type == category->first && handler) {
            handler(category->second);
            break;
        }
    }
    if (onDone)
        onDone();
}

bool FileCategorizerMixin::fitsFolder(AttachedFileType category, QVFileFolderType folderType)
{
    switch (category) {
    case AttachedFileType::image:
    case AttachedFileType::video:
        return folderType == QVFileFolderType::media;
    case AttachedFileType::audio:
        return folderType == QVFileFolderType::audio;
    case AttachedFileType::file:
        return folderType == QVFileFolderType::file;
    }
    // Reached only for a value outside the enum. Without a default label, compilers can warn when
    // a new kind is not handled above.
    return false;
}
