#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// Classification of files by their names.
class FileSystemHelper
{
public:
    // The text after the last "." in lower case; a name without "." gives the whole name.
    static QString getFileExtension(const QString &name);

    static bool isImageSupported(const QString &name);
    static bool isVideoSupported(const QString &name);
    static bool isAudioSupported(const QString &name);
    static bool hasImages(const QStringList &names);
    static bool hasVideos(const QStringList &names);
    static bool hasAudio(const QStringList &names);

    // The attachment kind of a file name. Its video and image lists are wider than the playable
    // ones above: an ".avi" file is stored as a video but is not playable.
    static QVResourceType fileTypeBy(const QString &name);
};
