#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/resource_file_container.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class FileStorage;
class QWidget;

// The file operations that reach the user or the system: picking files, opening a stored file (or
// asking for its download), the save-as dialog.
class FileSystemActions
{
public:
    // The largest file the picker accepts (5 GiB, accepted itself).
    static constexpr qint64 maxPickedFileSize = 5368709120LL;

    // The system picker for several files of the type (any, media, image, video); names, paths and
    // sizes, no content is read. Files over the limit are left out and the size-limit dialog is
    // shown once. Empty when cancelled.
    static QCoro::Task<QList<PlatformFileData>> pickFiles(QWidget *context, PickerFileType type);
    // Hands the system only a file: URL of a regular file; false for anything else or when the
    // system cannot open it.
    static QCoro::Task<bool> openLocalFile(QString path);
    // Opens the stored file when the store has it; otherwise asks `requestDownload` for it. A stored
    // name the store refuses is neither opened nor downloaded.
    static QCoro::Task<> openOrDownloadFile(std::shared_ptr<FileStorage> storage,
                                            ResourceFileContainer container,
                                            std::function<void(QString storedName)> requestDownload);
    // The system's save dialog; none when cancelled.
    static QCoro::Task<std::optional<QString>> showSaveAsDialog(QWidget *context, QString suggestedName);

    // Test seam: what opens a URL (the desktop services by default); empty restores it.
    static void setUrlOpener(std::function<bool(const QUrl &)> opener);

private:
    FileSystemActions() = delete;
};
