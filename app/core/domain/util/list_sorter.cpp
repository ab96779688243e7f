#include "core/domain/util/list_sorter.h"

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QHash>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

template<typename V> int compareValues(const V &a, const V &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Equal when both are missing or the same instant; a missing date comes after a present one.
int compareEndDates(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    if (a.has_value() != b.has_value())
        return a ? -1 : 1;
    return a ? compareValues(*a, *b) : 0;
}

// A missing start comes first.
int compareStartDates(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    if (a.has_value() != b.has_value())
        return a ? 1 : -1;
    return a ? compareValues(*a, *b) : 0;
}

int compareDates(const ListSorter::Key &a, const ListSorter::Key &b, bool manual)
{
    if (a.isDated != b.isDated)
        return a.isDated ? -1 : 1;
    if (const int byEnd = compareEndDates(a.endMs, b.endMs))
        return byEnd;
    return manual ? 0 : compareStartDates(a.startMs, b.startMs);
}

int compareKeyTitles(const ListSorter::Key &a, const ListSorter::Key &b)
{
    return ListSorter::compareTitles(a.object->title, b.object->title);
}

} // namespace

int ListSorter::compareTitles(QStringView a, QStringView b)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Titles compared in a sort often share a long beginning ("Task 12", "Task 13"): it is passed
    // four code units at a time. The walk then starts at the beginning of the run of digits that
    // the first difference falls in, if any: the runs before it are the same in both titles, so
    // they decide nothing.
    const char16_t *unitsA = a.utf16();
    const char16_t *unitsB = b.utf16();
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same + 4 <= common) {
        quint64 wordA;
        quint64 wordB;
        std::memcpy(&wordA, unitsA + same, sizeof wordA);
        std::memcpy(&wordB, unitsB + same, sizeof wordB);
        if (wordA != wordB)
            break;
        same += 4;
    }
    while (same < common && unitsA[same] == unitsB[same])
        ++same;
    while (same > 0 && isDigit(a[same - 1]))
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // The numbers without their leading zeros: the longer one is the larger.
            qsizetype fromA = i;
            qsizetype fromB = j;
            while (fromA + 1 < endA && a[fromA] == u'0')
                ++fromA;
            while (fromB + 1 < endB && b[fromB] == u'0')
                ++fromB;
            if (endA - fromA != endB - fromB)
                return endA - fromA < endB - fromB ? -1 : 1;
            for (qsizetype k = 0; k < endA - fromA; ++k)
                if (a[fromA + k] != b[fromB + k])
                    return a[fromA + k] < b[fromB + k] ? -1 : 1;
            // The same number: the one written with fewer zeros first.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

qint64 ListSorter::Instants::of(const QDateTime &value)
{
    if (value.timeSpec() != Qt::LocalTime || !value.isValid())
        return value.toMSecsSinceEpoch();
    // A local day keeps one offset from UTC on each side of a daylight-saving change: one local-time
    // conversion per day and side, not one per value.
    const qint64 day = value.date().toJulianDay();
    const qint64 wallClock = day * 86400000 + value.time().msecsSinceStartOfDay();
    const std::pair<qint64, bool> local { day, value.isDaylightTime() };
    auto found = m_offsets.constFind(local);
    if (found == m_offsets.constEnd())
        found = m_offsets.insert(local, wallClock - value.toMSecsSinceEpoch());
    return wallClock - *found;
}

ListSorter::Key ListSorter::keyOf(const QVObject &object)
{
    Instants instants;
    return keyOf(object, instants);
}

ListSorter::Key ListSorter::keyOf(const QVObject &object, Instants &instants)
{
    Key key;
    key.object = &object;
    // The kind picks the class: a cast by run-time type compares type names across the library
    // boundary, which shows in sorts of many thousands of objects.
    const QVObjectType type = object.objectType();
    key.isFolder = type == QVObjectType::folder;
    const QVDatesContainer *dates = nullptr;
    if (type == QVObjectType::task)
        dates = &static_cast<const QVTask &>(object);
    else if (type == QVObjectType::project)
        dates = &static_cast<const QVProject &>(object);
    if (dates) {
        if (dates->startDate)
            key.startMs = instants.of(*dates->startDate);
        if (dates->endDate)
            key.endMs = instants.of(*dates->endDate);
        key.isDated = dates->startDate || dates->endDate;
    }
    key.creationMs = instants.of(object.creationDate);
    key.creationSeconds = key.creationMs / 1000 - (key.creationMs % 1000 < 0 ? 1 : 0);
    return key;
}

ListSorter::Key ListSorter::taskKeyOf(const QVTask &task, Instants &instants)
{
    Key key;
    key.object = &task;
    if (task.startDate)
        key.startMs = instants.of(*task.startDate);
    if (task.endDate)
        key.endMs = instants.of(*task.endDate);
    key.isDated = task.startDate || task.endDate;
    key.creationMs = instants.of(task.creationDate);
    key.creationSeconds = key.creationMs / 1000 - (key.creationMs % 1000 < 0 ? 1 : 0);
    return key;
}

int ListSorter::compare(const Key &a, const Key &b, std::optional<QVSortingType> type)
{
    if (a.isFolder != b.isFolder)
        return a.isFolder ? -1 : 1;
    if (const int byDates = compareDates(a, b, type == QVSortingType::manually))
        return byDates;
    switch (type.value_or(QVSortingType::manually)) {
    case QVSortingType::creationDateAsc:
        if (const int byCreation = compareValues(a.creationMs, b.creationMs))
            return byCreation;
        return compareKeyTitles(a, b);
    case QVSortingType::creationDateDesc:
        if (const int byCreation = compareValues(b.creationMs, a.creationMs))
            return byCreation;
        return compareKeyTitles(a, b);
    case QVSortingType::alphabetically:
        if (const int byTitle = compareKeyTitles(a, b))
            return byTitle;
        break;
    case QVSortingType::manually:
        break;
    }
    // Final tie-break: creation in whole seconds, titles within one second, then full precision.
    if (const int bySecond = compareValues(a.creationSeconds, b.creationSeconds))
        return bySecond;
    if (const int byTitle = compareKeyTitles(a, b))
        return byTitle;
    return compareValues(a.creationMs, b.creationMs);
}

ListSorter::Packed ListSorter::pack(const Key &key, std::optional<QVSortingType> type, int index)
{
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
    Packed packed;
    packed.index = index;
    packed.title = &key.object->title;
    // Folders first, then dated objects; ends present before missing ones; without manual order,
    // missing starts first.
    packed.head[0] = (key.isFolder ? 0 : 2) + (key.isDated ? 0 : 1);
    packed.head[1] = key.endMs.value_or(kLast);
    packed.head[2] = type == QVSortingType::manually ? 0 : key.startMs.value_or(kFirst);
    switch (type.value_or(QVSortingType::manually)) {
    case QVSortingType::creationDateAsc:
        // Equal creation instants leave the final tie-breaks equal but the title.
        packed.head[3] = key.creationMs;
        break;
    case QVSortingType::creationDateDesc:
        packed.head[3] = -key.creationMs;
        break;
    case QVSortingType::alphabetically:
        packed.tail = { key.creationSeconds, key.creationMs };
        break;
    case QVSortingType::manually:
        packed.head[3] = key.creationSeconds;
        packed.tail[0] = key.creationMs;
        break;
    }
    return packed;
}

bool ListSorter::packedBefore(const Packed &a, const Packed &b)
{
    if (a.group != b.group)
        return a.group < b.group;
    for (size_t k = 0; k < a.head.size(); ++k) {
        if (a.head[k] != b.head[k])
            return a.head[k] < b.head[k];
    }
    if (const int byTitle = compareTitles(*a.title, *b.title))
        return byTitle < 0;
    return a.tail < b.tail;
}

std::vector<int> ListSorter::packedOrder(const std::vector<Key> &keys, std::optional<QVSortingType> type,
                                         const std::vector<int> *groups)
{
    std::vector<Packed> packed;
    packed.reserve(keys.size());
    for (int i = 0; i < int(keys.size()); ++i) {
        packed.push_back(pack(keys[size_t(i)], type, i));
        if (groups)
            packed.back().group = (*groups)[size_t(i)];
    }
    sortPacked(packed);
    std::vector<int> order(packed.size());
    for (size_t i = 0; i < packed.size(); ++i)
        order[i] = packed[i].index;
    return order;
}

void ListSorter::sortPacked(std::vector<Packed> &packed)
{
    // Parts this long are worth a thread each; the calling thread sorts one of them itself.
    constexpr size_t kPart = 8192;
    constexpr size_t kMostParts = 4;
    const auto threads = size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const size_t parts = std::min({ packed.size() / kPart, threads, kMostParts });
    if (parts < 2) {
        std::stable_sort(packed.begin(), packed.end(), packedBefore);
        return;
    }
    std::vector<std::pair<size_t, size_t>> bounds;
    for (size_t i = 0; i < parts; ++i)
        bounds.emplace_back(packed.size() * i / parts, packed.size() * (i + 1) / parts);
    const auto begin = packed.begin();
    QtConcurrent::blockingMap(bounds, [begin](const std::pair<size_t, size_t> &part) {
        std::stable_sort(begin + qsizetype(part.first), begin + qsizetype(part.second), packedBefore);
    });
    // Neighbouring parts merge, the earlier one first on equal keys: the result is a stable sort.
    // The merges of one round touch parts of their own and run side by side.
    for (size_t width = 1; width < parts; width *= 2) {
        std::vector<std::array<size_t, 3>> merges; // first, middle, end
        for (size_t i = 0; i + width < parts; i += 2 * width)
            merges.push_back({ bounds[i].first, bounds[i + width].first,
                               bounds[std::min(i + 2 * width, parts) - 1].second });
        QtConcurrent::blockingMap(merges, [begin](const std::array<size_t, 3> &merge) {
            std::inplace_merge(begin + qsizetype(merge[0]), begin + qsizetype(merge[1]),
                               begin + qsizetype(merge[2]), packedBefore);
        });
    }
}

void ListSorter::applyManualPositions(std::vector<int> &order, const std::vector<Key> &keys,
                                      const QStringList &listItems, const std::vector<bool> &groupStart)
{
    QHash<QString, int> positions;
    positions.reserve(listItems.size());
    for (int i = 0; i < listItems.size(); ++i)
        if (!positions.contains(listItems[i]))
            positions.insert(listItems[i], i);
    size_t begin = 0;
    while (begin < order.size()) {
        size_t end = begin + 1;
        while (end < order.size() && !groupStart[end])
            ++end;
        std::vector<size_t> places;
        std::vector<std::pair<int, int>> named; // (position, object index)
        for (size_t i = begin; i < end; ++i) {
            const auto found = positions.constFind(keys[size_t(order[i])].object->uuid);
            if (found != positions.cend()) {
                places.push_back(i);
                named.emplace_back(*found, order[i]);
            }
        }
        std::stable_sort(named.begin(), named.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < places.size(); ++i)
            order[places[i]] = named[i].second;
        begin = end;
    }
}
