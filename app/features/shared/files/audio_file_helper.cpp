/*
 * Works out how long an audio file plays, first by reading WAV chunk headers directly and, when
 * that gives nothing, by loading the file in a QMediaPlayer. The WAV path is synchronous and
 * touches only a few bytes per chunk. The player path is a coroutine that rechecks the media
 * status until it settles or the timer runs out.
 */
#include "features/shared/files/audio_file_helper.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtMultimedia/QMediaPlayer>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

// The caller must make sure that four bytes exist from `at` on; there is no bounds check here.
quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

std::optional<AudioFileHelper::Duration> AudioFileHelper::wavDuration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    quint32 byteRate = 0;
    // Walk the chunks up to "data"; its length over the byte rate of "fmt " is the time.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const quint32 length = le32(chunk, 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(length);
            // The byte rate lies at offset 8 to 11 of the chunk, so a shorter chunk must be
            // refused before it is read.
            if (format.size() < 16)
                return std::nullopt;
            byteRate = le32(format, 8);
            // RIFF pads chunks to an even length; without skipping the pad byte the next chunk
            // header would be read one byte off.
            if (length % 2)
                file.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return std::nullopt;
            // A declared length beyond the end of the file counts only the bytes that are really
            // there.
            const qint64 available = std::min<qint64>(length, file.size() - file.pos());
            // Multiplying first keeps the milliseconds: 88200 bytes at 44100 bytes per second give
            // 88200 * 1000 / 44100 = 2000 ms.
            return Duration(available * 1000 / byteRate);
        } else if (!file.seek(file.pos() + length + (length % 2))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<AudioFileHelper::Duration>>
AudioFileHelper::getDuration(PlatformFileData file, std::chrono::milliseconds timeout)
{
    if (!file.path || !QFile::exists(*file.path))
        co_return Duration(0);
    // A WAV whose chunks cannot be followed also gives none here, so the player still gets a try
    // at it.
    if (const std::optional<Duration> wav = wavDuration(*file.path))
        co_return wav;
    auto player = std::make_unique<QMediaPlayer>();
    QPointer<QMediaPlayer> guard(player.get());
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(timeout);
    player->setSource(QUrl::fromLocalFile(*file.path));
    while (guard && timer.isActive()) {
        const QMediaPlayer::MediaStatus status = player->mediaStatus();
        if (player->error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia)
            co_return Duration(0);
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
            const qint64 ms = player->duration();
            co_return ms > 0 ? std::optional<Duration>(Duration(ms)) : std::nullopt;
        }
        // The wait ends on a status change or after 50 ms, so the timer and the player's error are
        // looked at again even when no signal comes.
        co_await qCoro(player.get(), &QMediaPlayer::mediaStatusChanged, std::chrono::milliseconds(50));
    }
    co_return Duration(0);
}
