#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>

#include <functional>
#include <optional>
#include <utility>

// Sorts files into the four attachment kinds by the extension of their names (case ignored):
// audio, image, video, else file.
class FileCategorizerMixin
{
public:
    using Category = std::pair<AttachedFileType, QList<PlatformFileData>>;
    using FilesHandler = std::function<void(QList<PlatformFileData> files)>;

    // The kind of one file name.
    static AttachedFileType categoryOf(const QString &fileName);
    // The four kinds in the order audio, image, video, file (empty lists included); each keeps the
    // input order.
    static QList<Category> categorizeFiles(const QList<PlatformFileData> &files);
    // The files of the first non-empty kind in the order file, audio, image, video; none when
    // there are no files. Views that take one kind per drop (the task editor, the task card) use it.
    static std::optional<Category> firstCategory(const QList<PlatformFileData> &files);
    // Calls the handler of the first non-empty kind (order as above) with its files, then `onDone`;
    // the files of the other kinds are not handed on. A kind without handler drops its files but
    // still ends with `onDone`. Nothing is called when there are no files.
    static void handleDroppedFiles(const QList<PlatformFileData> &files,
                                   const QList<std::pair<AttachedFileType, FilesHandler>> &handlers,
                                   const std::function<void()> &onDone);

    // Whether the kind suits a file folder of `folderType` (images and videos: media, audio: audio,
    // file: file).
    static bool fitsFolder(AttachedFileType category, QVFileFolderType folderType);
};
