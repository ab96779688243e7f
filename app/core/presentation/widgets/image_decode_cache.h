#pragma once

#include "core/presentation/widgets/svg_view.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <functional>
#include <list>
#include <optional>

// Decodes picture files on a worker thread and keeps the last few results, keyed by the file, the
// box and the fit, so that tiles built again (a new size, a transfer's progress) decode nothing
// twice. A changed file (another modification time or size) is decoded again. UI thread only.
class ImageDecodeCache
{
public:
    // Decodes one file for a box; runs on a worker thread.
    using Decoder = std::function<QImage(const QString &path, QSize boxSize, BoxFit fit)>;

    static ImageDecodeCache &instance();

    // The picture when it was decoded already (a null image when the file cannot be decoded).
    std::optional<QImage> cached(const QString &path, QSize boxSize, BoxFit fit);
    // The picture, decoded off the UI thread unless it is cached. Requests for the same picture
    // while it is being decoded share that decode.
    QCoro::Task<QImage> decode(QString path, QSize boxSize, BoxFit fit);

    // Forgets every picture; tests also replace the decoder (none: the usual one).
    void clear();
    void setDecoder(Decoder decoder);

    // Pictures kept at most.
    static constexpr int capacity = 48;

private:
    struct Key
    {
        QString path;
        QSize boxSize;
        BoxFit fit;
        bool operator==(const Key &) const = default;
    };
    struct Version
    {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Version &) const = default;
    };
    struct Entry
    {
        Key key;
        Version version;
        QImage image;
    };
    friend size_t qHash(const Key &key, size_t seed)
    {
        return qHashMulti(seed, key.path, key.boxSize.width(), key.boxSize.height(), int(key.fit));
    }

    ImageDecodeCache() = default;
    static Version versionOf(const QString &path);
    void store(Entry entry);

    Decoder m_decoder;
    std::list<Entry> m_entries; // most recently used first
    struct Running
    {
        QFuture<QImage> future;
        quint64 id = 0;
    };
    QHash<Key, Running> m_running; // decodes under way
    quint64 m_nextDecodeId = 0;
    quint64 m_generation = 0; // bumped by `clear`, so that decodes started before are not kept
};
