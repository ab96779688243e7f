/*
 * Downloads attachments, relays upload progress and fetches public links, publishing changed
 * copies of one shared state. Downloads and link requests run as detached coroutines, while upload
 * progress is applied at once. The constructor starts a clean-up of leftover files, and a download
 * waits for it before touching the store. Names under way are written to the configuration before
 * a transfer and taken out after it, so a later start can tell which files are partial. The holder
 * may be destroyed during an await, so the coroutines check a QPointer before using it again.
 */
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"

#include "core/common/qv_exception.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/sync/sync_config.h"
#include "core/presentation/app/app_error_zone.h"

#include <QtCore/QFutureInterface>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

std::function<void(const QString &)> &clipboardWriter()
{
    static std::function<void(const QString &)> writer;
    return writer;
}

void writeClipboard(const QString &text)
{
    // An empty writer means the system clipboard is used.
    if (clipboardWriter()) {
        clipboardWriter()(text);
        return;
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// Builds the record that a removal takes from a bare name; fields other than the two names keep
// their defaults.
PlatformFileData storedFile(const QString &name)
{
    PlatformFileData file;
    file.fileName = name;
    file.originalFileName = name;
    return file;
}

} // namespace

CloudActionsBloc::CloudActionsBloc(CloudFileTransfer transfer, std::shared_ptr<SyncConfig> syncConfig,
                                   std::shared_ptr<FileStorage> storage, QObject *parent)
    : CloudTransferSource(parent)
    , m_transfer(std::move(transfer))
    , m_syncConfig(std::move(syncConfig))
    , m_storage(std::move(storage))
{
    // Shared with the coroutine below, which may still be running when the constructor returns.
    auto promise = std::make_shared<QFutureInterface<void>>();
    promise->reportStarted();
    m_cleanedUp = promise->future();
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine, whereas captures would die with the temporary lambda at the end of this
    // statement, while the coroutine may still be suspended.
    AppErrorZone::runDetached([](QPointer<CloudActionsBloc> self,
                                 std::shared_ptr<QFutureInterface<void>> promise) -> QCoro::Task<> {
        // The promise is kept whatever happens, or downloads would wait for ever.
        struct Finish
        {
            std::shared_ptr<QFutureInterface<void>> promise;
            ~Finish() { promise->reportFinished(); }
        } finish { promise };
        if (self)
            co_await self->cleanUp();
    }(this, promise));
    if (m_transfer.listenUploadProgress) {
        std::weak_ptr<bool> alive = m_alive;
        m_transfer.listenUploadProgress([this, alive](QString fileName, double progress) {
            if (alive.lock())
                add(CloudActionsUploadProgressChanged { std::move(fileName), progress });
        });
    }
    // Passes each new state on as the base class's signal, so users of the base class need not
    // know this type.
    connect(this, &CloudActionsBloc::stateChanged, this, &CloudTransferSource::changed);
}

CloudActionsBloc::~CloudActionsBloc()
{
    close();
}

void CloudActionsBloc::close()
{
    m_closed = true;
    // The upload listener checks this flag: closing cancels the subscription.
    *m_alive = false;
}

void CloudActionsBloc::setClipboardWriter(std::function<void(const QString &)> writer)
{
    clipboardWriter() = std::move(writer);
}

std::optional<double> CloudActionsBloc::downloadProgress(const QString &originalFileName) const
{
    return m_state.progressOf(originalFileName);
}

std::optional<std::pair<QString, double>> CloudActionsBloc::uploadProgress() const
{
    return m_state.fileUploadProgress;
}

void CloudActionsBloc::emitState(CloudActionsState next)
{
    // An update that changes nothing sends no signal, such as a progress report lower than the one
    // already shown.
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    Q_EMIT stateChanged();
}

QList<std::pair<QString, double>> CloudActionsBloc::without(QList<std::pair<QString, double>> list,
                                                            const QString &name)
{
    list.removeIf([&name](const std::pair<QString, double> &entry) { return entry.first == name; });
    return list;
}

void CloudActionsBloc::add(CloudActionsDownloadFile event)
{
    if (!m_closed)
        AppErrorZone::runDetached(download(std::move(event)));
}

void CloudActionsBloc::add(CloudActionsUploadProgressChanged event)
{
    if (m_closed)
        return;
    CloudActionsState next = m_state;
    // There is one slot for uploads, so progress of another file replaces the previous entry.
    next.fileUploadProgress = std::make_pair(event.fileName, event.progress);
    emitState(std::move(next));
}

void CloudActionsBloc::add(CloudActionsRequestPublicFileUrl event)
{
    if (!m_closed)
        AppErrorZone::runDetached(requestPublicUrl(std::move(event)));
}

QCoro::Task<> CloudActionsBloc::cleanUp()
{
    QPointer<CloudActionsBloc> self(this);
    // These copies keep both services alive across the awaits, and the steps below use them
    // instead of the members, so the clean-up can finish after the holder is gone.
    const std::shared_ptr<SyncConfig> config = m_syncConfig;
    const std::shared_ptr<FileStorage> storage = m_storage;
    if (!config)
        co_return;
    const QStringList leftovers = co_await config->downloadingFileNames();
    // Nothing is written at a start that finds nothing left over (the file may be read-only).
    if (leftovers.isEmpty())
        co_return;
    for (const QString &name : leftovers) {
        // Caught for each name, so one failed removal does not keep the remaining files from being
        // tried.
        try {
            if (storage)
                co_await storage->removeFromStorage(storedFile(name));
        } catch (const std::exception &) {
            // A partial file that cannot be removed is overwritten by its next download.
        }
    }
    // Downloads are still waiting at this point, so emptying the list cannot erase a name that one
    // of them has stored.
    co_await config->setDownloadingFileNames({});
    Q_UNUSED(self);
}

QCoro::Task<> CloudActionsBloc::storeDownloading()
{
    if (m_syncConfig)
        co_await m_syncConfig->setDownloadingFileNames(m_downloading);
}

QCoro::Task<> CloudActionsBloc::download(CloudActionsDownloadFile event)
{
    QPointer<CloudActionsBloc> self(this);
    const QString name = event.originalFileName;
    // A second request for a file in progress ends here, and its `onFinished` is not called.
    if (m_state.progressOf(name))
        co_return;
    {
        CloudActionsState next = m_state;
        // Published before the first await, so a repeated request arriving meanwhile finds the
        // entry and is dropped.
        next.inProgressFiles.append({ name, 0.01 });
        emitState(std::move(next));
    }
    // Without this wait the clean-up could delete a file that this download has just written.
    co_await m_cleanedUp;
    if (!self)
        co_return;

    const std::shared_ptr<FileStorage> storage = m_storage;
    if (m_downloading.contains(name)) {
        if (storage)
            co_await storage->removeFromStorage(storedFile(name));
        if (!self)
            co_return;
    } else {
        m_downloading.append(name);
    }
    // Stored before the transfer begins: if the program ends midway, the name is still there for
    // the next start's clean-up.
    co_await storeDownloading();
    if (!self)
        co_return;

    // May be called after the holder is gone, and then does nothing. With the entry at 0.01, a
    // report of 0.4 raises it to 0.4 and a later 0.3 leaves it there.
    auto progress = [self, name](double fraction) {
        if (!self)
            return;
        CloudActionsState next = self->m_state;
        for (auto &entry : next.inProgressFiles) {
            // The entry never goes back.
            if (entry.first == name && fraction > entry.second)
                entry.second = fraction;
        }
        self->emitState(std::move(next));
    };
    // A local copy, so the callable and what it captured outlive the transfer even if the holder
    // is destroyed during it.
    const auto downloadFile = m_transfer.downloadFile;
    try {
        if (!downloadFile)
            throw QVException(QStringLiteral("No cloud transfer to download with"));
        co_await downloadFile(name, progress);
    } catch (...) {
        if (self) {
            self->m_downloading.removeAll(name);
            CloudActionsState next = self->m_state;
            next.inProgressFiles = without(next.inProgressFiles, name);
            self->emitState(std::move(next));
            // A catch block cannot contain `co_await`, so the shortened list is written by a
            // separate task.
            AppErrorZone::runDetached(self->storeDownloading());
        }
        throw;
    }
    if (!self)
        co_return;
    if (event.onFinished)
        event.onFinished();
    // The callback may have destroyed the holder, so it is checked again.
    if (!self)
        co_return;
    {
        CloudActionsState next = m_state;
        // Published while the progress entry still exists, so listeners learn of the finished file
        // before its progress disappears.
        next.lastDownloadedFileName = name;
        emitState(std::move(next));
    }
    m_downloading.removeAll(name);
    co_await storeDownloading();
    if (!self)
        co_return;
    // Copied afresh after the await, because other downloads may have changed the state meanwhile;
    // publishing an older copy would undo their progress.
    CloudActionsState next = m_state;
    next.inProgressFiles = without(next.inProgressFiles, name);
    emitState(std::move(next));
}

QCoro::Task<> CloudActionsBloc::requestPublicUrl(CloudActionsRequestPublicFileUrl event)
{
    QPointer<CloudActionsBloc> self(this);
    // One link is made at a time; a request arriving during another is dropped, even for a
    // different file.
    if (m_state.isPublicUrlGenerating)
        co_return;
    {
        CloudActionsState next = m_state;
        next.isPublicUrlGenerating = true;
        emitState(std::move(next));
    }
    // Control returns to the event loop here, so the interface can react to the flag before the
    // request starts.
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    if (!self)
        co_return;
    const auto getUrl = m_transfer.getPublicFileUrl;
    std::optional<QString> url;
    try {
        if (!getUrl)
            throw QVException(QStringLiteral("No cloud transfer to ask for a link"));
        url = co_await getUrl(event.originalFileName);
    } catch (...) {
        if (self) {
            CloudActionsState next = self->m_state;
            next.isPublicUrlGenerating = false;
            // A failure also clears the link of an earlier request, so an old link is not taken
            // for the result of this one.
            next.lastPublicFileUrl = std::nullopt;
            self->emitState(std::move(next));
        }
        throw;
    }
    if (!self)
        co_return;
    // When the service gives no link the clipboard keeps its content, but the state's last link
    // still becomes none.
    if (url)
        writeClipboard(*url);
    CloudActionsState next = m_state;
    next.isPublicUrlGenerating = false;
    next.lastPublicFileUrl = url;
    emitState(std::move(next));
}
