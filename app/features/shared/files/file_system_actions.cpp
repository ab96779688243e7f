/*
 * Connects stored and picked files with the system's dialogs and its default applications. Picking
 * turns chosen paths into file descriptions and filters them by size. Opening goes through
 * openLocalFile(), which checks the path before a URL reaches the system; openOrDownloadFile()
 * looks in the store first and falls back to a download request. The URL opener is one
 * process-wide setting shared by all calls.
 */
#include "features/shared/files/file_system_actions.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/message_dialogs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace {

// Returned by reference so that setUrlOpener() can replace the one static instance that
// openLocalFile() reads.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Gives the name patterns in parentheses, as the dialog filter; `any` yields an empty string, so
// no pattern is passed on.
QString filterOf(PickerFileType type)
{
    const QString images = QStringLiteral("*.jpg *.jpeg *.png *.gif *.bmp *.tiff *.svg *.webp *.heif *.heic");
    const QString videos = QStringLiteral("*.mp4 *.mov *.avi *.mkv *.webm *.m4v");
    switch (type) {
    case PickerFileType::media:
        return QStringLiteral("(%1 %2)").arg(images, videos);
    case PickerFileType::image:
        return QStringLiteral("(%1)").arg(images);
    case PickerFileType::video:
        return QStringLiteral("(%1)").arg(videos);
    case PickerFileType::any:
        break;
    }
    return {};
}

} // namespace

QCoro::Task<QList<PlatformFileData>> FileSystemActions::pickFiles(QWidget *context, PickerFileType type)
{
    // The widget may be destroyed while the dialog is open; the guarded pointer then turns null
    // and the size-limit dialog is skipped.
    QPointer<QWidget> anchor(context);
    const QStringList paths = co_await FileDialogs::pickFiles(context, QString(), filterOf(type), true);
    QList<PlatformFileData> files;
    bool leftOut = false;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // The limit is inclusive: 5368709120 bytes pass, 5368709121 do not. One flag covers any
        // number of oversized files, so the user is told once.
        if (info.size() > maxPickedFileSize) {
            leftOut = true;
            continue;
        }
        PlatformFileData file;
        file.fileName = info.fileName();
        file.path = path;
        file.fileSize = info.size();
        files.append(file);
    }
    if (leftOut && anchor)
        co_await showFileSizeLimitDialog(anchor);
    co_return files;
}

QCoro::Task<bool> FileSystemActions::openLocalFile(QString path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        co_return false;
    // The canonical path has symbolic links and relative parts resolved, so the URL names the
    // actual file.
    const QUrl url = QUrl::fromLocalFile(info.canonicalFilePath());
    if (urlOpener())
        co_return urlOpener()(url);
    co_return QDesktopServices::openUrl(url);
}

QCoro::Task<> FileSystemActions::openOrDownloadFile(std::shared_ptr<FileStorage> storage,
                                                    ResourceFileContainer container,
                                                    std::function<void(QString)> requestDownload)
{
    // The name in the file data wins; the resource is consulted only when that name is absent. An
    // empty name there is not replaced and ends the call below.
    std::optional<QString> storedName = container.fileData.originalFileName;
    if (!storedName && container.resource)
        storedName = QVFileResource(*container.resource).originalFileName();
    if (!storedName || storedName->isEmpty())
        co_return;
    if (co_await storage->fileExists(*storedName)) {
        co_await openLocalFile(co_await storage->getFilePath(*storedName));
        co_return;
    }
    // The store refuses names that could leave it; such a name is not asked of the server either.
    if (storedName->contains(QLatin1Char('/')) || storedName->contains(QLatin1Char('\\')) ||
        *storedName == QLatin1String("..") || *storedName == QLatin1String("."))
        co_return;
    // The callback may be empty, in which case a file missing from the store is passed over
    // silently.
    if (requestDownload)
        requestDownload(*storedName);
}

QCoro::Task<std::optional<QString>> FileSystemActions::showSaveAsDialog(QWidget *context,
                                                                        QString suggestedName)
{
    const QString path = co_await FileDialogs::saveFile(context, QString(), suggestedName, QString());
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

void FileSystemActions::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    // With an empty function stored, openLocalFile() goes to QDesktopServices again.
    urlOpener() = std::move(opener);
}
