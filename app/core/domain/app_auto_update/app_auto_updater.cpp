/*
 * Looks for a newer version in a feed and downloads its installer. The two steps are joined by
 * `m_found`: `getNewVersionData` fills it when the feed offers a higher version, and
 * `downloadUpdate` returns none until that has happened. Both addresses must pass the
 * `isAllowedUrl` setting, and both transfers are cut off by the same timeout setting. The
 * installer is written to a temporary file that gets its final name only after the size limit, the
 * HTTP status and the verifier have all been satisfied.
 */
#include "core/domain/app_auto_update/app_auto_updater.h"

#include "core/common/qv_exception.h"
#include "core/domain/app_auto_update/installer_verifier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

namespace {

constexpr qint64 maxFeedBytes = 64 * 1024;

QNetworkRequest plainRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Manual cookie handling keeps the manager's cookies out of the request and those of the reply
    // out of the manager.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

} // namespace

AppAutoUpdater::AppAutoUpdater(Settings settings, std::shared_ptr<InstallerVerifier> verifier)
    : m_settings(std::move(settings))
    , m_verifier(std::move(verifier))
    , m_network(std::make_unique<QNetworkAccessManager>())
{ }

AppAutoUpdater::~AppAutoUpdater() = default;

// Turns a version into one comparable number, ignoring what follows the first space: "2.5.1 beta"
// gives 20501 and "2.5" gives 20500. A part that is not a number, or a single part alone, gives
// none.
std::optional<int> AppAutoUpdater::versionNumber(const QString &version)
{
    const QString head = version.section(QLatin1Char(' '), 0, 0);
    QList<int> parts;
    for (const QString &part : head.split(QLatin1Char('.'))) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        parts.append(value);
    }
    if (parts.size() < 2)
        return std::nullopt;
    if (parts.size() == 2)
        parts.append(0);
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

QString AppAutoUpdater::installerFileName(const QString &version)
{
    // Takes out control characters and those Windows forbids in file names. Path separators are
    // among them, so the version text cannot add folders to the name.
    static const QRegularExpression notAllowed(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1F]"));
    QString safe = version;
    safe.remove(notAllowed);
    return QStringLiteral("QuorvelSetup_") + safe + QStringLiteral(".exe");
}

QCoro::Task<std::optional<AppUpdateData>> AppAutoUpdater::getNewVersionData()
{
    if (m_settings.feedOrigin.isEmpty())
        co_return std::nullopt;
    const QUrl feed(m_settings.feedOrigin + QStringLiteral("/windows2/update/") + m_settings.language +
                    QStringLiteral(".txt"));
    // Without a predicate every address is refused.
    if (!m_settings.isAllowedUrl || !m_settings.isAllowedUrl(feed))
        co_return std::nullopt;
    std::unique_ptr<QNetworkReply> reply(m_network->get(plainRequest(feed)));
    QNetworkReply *raw = reply.get();
    // The reply is the timer's context object, so the call is dropped if the reply is destroyed
    // first.
    QTimer::singleShot(m_settings.timeoutMs, raw, [raw] { raw->abort(); });
    co_await raw;
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that no HTTP answer came at all, which is an error for the caller. An answer
    // other than 200 counts as no update.
    if (raw->error() != QNetworkReply::NoError && status == 0)
        throw QVException(QStringLiteral("The update feed cannot be reached: %1").arg(raw->errorString()));
    if (status != 200)
        co_return std::nullopt;
    // One byte more than the limit is read, so an oversized body can be told from one that just
    // fits.
    const QByteArray body = raw->read(maxFeedBytes + 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (body.size() > maxFeedBytes || error.error != QJsonParseError::NoError || !document.isObject())
        throw QVException(QStringLiteral("The update feed cannot be read"));
    const QJsonObject object = document.object();
    const QString version = object.value(QStringLiteral("version")).toString();
    const std::optional<int> offered = versionNumber(version);
    const std::optional<int> running = versionNumber(m_settings.runningVersion);
    if (!offered || !running)
        throw QVException(QStringLiteral("The update feed names no version"));
    if (*running >= *offered)
        co_return std::nullopt;
    AppUpdateData data;
    data.version = version;
    data.url = QUrl(object.value(QStringLiteral("url")).toString());
    data.description = object.value(QStringLiteral("description")).toString();
    // Remembered only for a higher version; the earlier returns leave a previous find untouched.
    m_found = data;
    // A copy: clang treats a member named in co_return as movable.
    co_return std::optional<AppUpdateData>(data);
}

QCoro::Task<std::optional<QString>> AppAutoUpdater::downloadUpdate()
{
    if (!m_found || m_settings.downloadsFolder.isEmpty() || !QDir(m_settings.downloadsFolder).exists())
        co_return std::nullopt;
    const QUrl url = m_found->url;
    // This address comes from the feed's content, so it is checked separately from the feed's own.
    if (!url.isValid() || !m_settings.isAllowedUrl || !m_settings.isAllowedUrl(url))
        co_return std::nullopt;
    const QString target = QDir(m_settings.downloadsFolder).filePath(installerFileName(m_found->version));
    // Streamed to a hidden file beside its final place; it gets its name only once it is whole.
    auto part = std::make_shared<QTemporaryFile>(
        QDir(m_settings.downloadsFolder).filePath(QStringLiteral(".QuorvelSetup-XXXXXX.part")));
    if (!part->open())
        co_return std::nullopt;
    std::unique_ptr<QNetworkReply> reply(m_network->get(plainRequest(url)));
    QNetworkReply *raw = reply.get();
    // Shared by the handlers and the coroutine, because an abort alone does not say whether a
    // limit or a write failure caused it.
    auto failed = std::make_shared<bool>(false);
    const qint64 limit = m_settings.maxInstallerBytes;
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, part, failed, limit] {
        const QByteArray chunk = raw->readAll();
        if (*failed)
            return;
        // The size is checked before writing, so the file never grows past the limit.
        if (part->size() + chunk.size() > limit || part->write(chunk) != chunk.size()) {
            *failed = true;
            raw->abort();
        }
    });
    // Limits the whole transfer, not the pause between chunks. The flag is set before the abort
    // because aborting finishes the reply, and the code after the wait must find it set.
    QTimer::singleShot(m_settings.timeoutMs, raw, [raw, failed] {
        *failed = true;
        raw->abort();
    });
    co_await raw;
    // Picks up bytes still buffered when the reply finished, under the same limit.
    const QByteArray rest = raw->readAll();
    if (!rest.isEmpty() && !*failed &&
        (part->size() + rest.size() > limit || part->write(rest) != rest.size()))
        *failed = true;
    if (*failed || raw->error() != QNetworkReply::NoError ||
        raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 || !part->flush())
        co_return std::nullopt;
    part->close();
    // A missing verifier refuses the installer just as a failed check does.
    if (!m_verifier || !m_verifier->verify(part->fileName()))
        co_return std::nullopt; // the temporary file goes with `part`
    // Qt's rename does not overwrite, so an earlier download of the same version has to go first.
    QFile::remove(target);
    if (!part->rename(target))
        co_return std::nullopt;
    // Until here every early return deletes the file along with its object. Left on, automatic
    // removal would delete the finished installer too.
    part->setAutoRemove(false);
    co_return target;
}
