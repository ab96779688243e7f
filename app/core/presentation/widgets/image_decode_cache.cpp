/*
 * Answers picture requests from a short recency list, or from a worker decode that equal requests
 * join. A lookup compares the file's present state with the one stored, and a stale entry is
 * dropped. After a decode, the first waiter to resume removes the running record and stores the
 * result, unless the cache was cleared in the meantime.
 */
#include "core/presentation/widgets/image_decode_cache.h"

#include "core/presentation/widgets/image_view.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFileInfo>
#include <qcoro/qcorofuture.h>

ImageDecodeCache &ImageDecodeCache::instance()
{
    static ImageDecodeCache cache;
    return cache;
}

ImageDecodeCache::Version ImageDecodeCache::versionOf(const QString &path)
{
    const QFileInfo info(path);
    // Asked first, the time reads the whole status of the file at once: whether it exists is then
    // known without a second look at the disk.
    const QDateTime modified = info.lastModified();
    // A missing file gets the default version with size -1. Two of these are equal, so its null
    // image stays cached until the file appears.
    if (!info.exists())
        return {};
    return { modified, info.size() };
}

std::optional<QImage> ImageDecodeCache::cached(const QString &path, QSize boxSize, BoxFit fit)
{
    const Key key { path, boxSize, fit };
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!(it->key == key))
            continue;
        if (!(it->version == versionOf(path))) {
            m_entries.erase(it);
            return std::nullopt;
        }
        // Splicing moves the node to the front without copying the picture or invalidating the
        // iterator.
        m_entries.splice(m_entries.begin(), m_entries, it);
        return m_entries.front().image;
    }
    return std::nullopt;
}

QCoro::Task<QImage> ImageDecodeCache::decode(QString path, QSize boxSize, BoxFit fit)
{
    if (std::optional<QImage> image = cached(path, boxSize, fit))
        co_return *image;
    const Key key { path, boxSize, fit };
    const quint64 generation = m_generation;
    // Read before the decode: if the file changes meanwhile, the stored version no longer matches
    // and the next lookup decodes again.
    const Version version = versionOf(path);
    Running running = m_running.value(key);
    // Ids start at 1, so 0 can only be the default value of a key with no decode under way.
    if (running.id == 0) {
        const Decoder decoder = m_decoder ? m_decoder : Decoder(&ImageView::decode);
        running = { QtConcurrent::run([decoder, path, boxSize, fit] { return decoder(path, boxSize, fit); }),
                    ++m_nextDecodeId };
        m_running.insert(key, running);
    }
    const QImage image = co_await running.future;
    // The first of the requests that waited for this decode keeps its result.
    const auto it = m_running.constFind(key);
    // After a `clear`, the same key may belong to a newer decode; comparing ids keeps an old
    // waiter from removing that record.
    if (it != m_running.constEnd() && it->id == running.id) {
        m_running.remove(key);
        if (generation == m_generation)
            store({ key, version, image });
    }
    co_return image;
}

void ImageDecodeCache::store(Entry entry)
{
    m_entries.push_front(std::move(entry));
    while (int(m_entries.size()) > capacity)
        m_entries.pop_back();
}

void ImageDecodeCache::clear()
{
    // Decodes already started run on and still answer their waiters; only their results are not
    // stored.
    m_entries.clear();
    m_running.clear();
    ++m_generation;
}

void ImageDecodeCache::setDecoder(Decoder decoder)
{
    m_decoder = std::move(decoder);
    clear();
}
