#pragma once

#include "core/common/permute_in_place.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_sorting.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QVTask;

// Answer of a pre-condition comparator of the list sorter.
enum class PreConditionResult { less, greater, ignore };

// The one ordering rule of the object lists: an optional pre-condition of the list, the stored
// manual positions, folders first, the dates of tasks and projects, then the stored sorting type
// with creation time and title as tie-breaks.
//
// The comparison is a strict weak ordering on any input, so the sort is always well defined:
// - manual positions are applied after the rule: the objects named in the stored order take the
//   places the rule gives to named objects, in their stored order, so two named objects always
//   follow the stored order and the others follow the rule;
// - objects that are neither tasks nor projects count as undated in the date rule;
// - of two objects with equal ends, the one without a start comes first;
// - remaining ties keep the input order.
// The pre-condition must itself be consistent (it groups, for example by parent).
class ListSorter
{
public:
    template<typename T> using PreCondition = std::function<PreConditionResult(const T &, const T &)>;

    // Sorts `list` in place. `T` is an object class (QVTask, QVChecklist, …) or a pointer to a
    // QVObject for lists of several kinds.
    template<typename T>
    static void sort(QList<T> &list, const PreCondition<T> &preCondition = {},
                     const std::optional<QVSorting> &sorting = std::nullopt);
    // The same order as `sort` with a pre-condition that orders the objects by their groups,
    // `groups[i]` the group of `list[i]` (lower ones first), from keys made once per object: a
    // long list is not compared through a function per pair.
    template<typename T>
    static void sortInGroups(QList<T> &list, const std::vector<int> &groups,
                             const std::optional<QVSorting> &sorting = std::nullopt);

    // The order of titles: UTF-16 code units (upper-case Latin letters before lower-case ones, no
    // collation), except that runs of digits compare by their number ("Context 2" before
    // "Context 10").
    static int compareTitles(QStringView a, QStringView b);

    // The sort key of one object.
    struct Key
    {
        const QVObject *object = nullptr;
        bool isFolder = false;
        bool isDated = false; // a task or project with a start or an end
        std::optional<qint64> startMs; // milliseconds since the epoch
        std::optional<qint64> endMs;
        qint64 creationMs = 0;
        qint64 creationSeconds = 0;
    };

    // Milliseconds since the epoch of local date-times, remembered for one sort: working out the
    // instant of a local date-time makes the C library look at the system's time zone, and the
    // objects of a list share many dates.
    class Instants
    {
    public:
        qint64 of(const QDateTime &value);

    private:
        // Local day and daylight-saving flag -> offset of its wall clock from UTC in milliseconds;
        // the flag tells the instants apart even in the repeated hour when the clocks go back.
        QHash<std::pair<qint64, bool>, qint64> m_offsets;
    };

    static Key keyOf(const QVObject &object);
    static Key keyOf(const QVObject &object, Instants &instants);
    // The same for a task, without asking for its class.
    static Key taskKeyOf(const QVTask &task, Instants &instants);
    // Negative when `a` comes first, positive when `b` does, zero for no preference; manual
    // positions and the pre-condition are not part of it.
    static int compare(const Key &a, const Key &b, std::optional<QVSortingType> type);

private:
    // The sort key of an object as the rule compares it for one sorting type: its group, four
    // numbers, the title, two numbers, compared in that order; and the object's place in the input.
    struct Packed
    {
        std::array<qint64, 4> head {};
        const QString *title = nullptr;
        std::array<qint64, 2> tail {};
        int index = 0;
        int group = 0;
    };
    static Packed pack(const Key &key, std::optional<QVSortingType> type, int index);
    static bool packedBefore(const Packed &a, const Packed &b);
    // A stable sort by `packedBefore`; a long list is sorted in parts on several threads.
    static void sortPacked(std::vector<Packed> &packed);
    // The indices of `keys` in the order of the rule, by group first when `groups` are given.
    static std::vector<int> packedOrder(const std::vector<Key> &keys, std::optional<QVSortingType> type,
                                        const std::vector<int> *groups);

    template<typename T> static std::vector<Key> keysOf(const QList<T> &list)
    {
        std::vector<Key> keys;
        keys.reserve(size_t(list.size()));
        Instants instants;
        // Read through a const view: a shared list would otherwise be detached (copied whole) here.
        for (const T &item : std::as_const(list)) {
            if constexpr (std::is_same_v<T, QVTask>)
                keys.push_back(taskKeyOf(item, instants));
            else if constexpr (std::is_same_v<T, QVTask *> || std::is_same_v<T, const QVTask *>)
                keys.push_back(taskKeyOf(*item, instants));
            else
                keys.push_back(keyOf(objectOf(item), instants));
        }
        return keys;
    }
    // Puts `list` in `order` (indices into it).
    template<typename T> static void reorder(QList<T> &list, std::vector<int> order);

    // Rearranges the named objects among their places (indices into the sorted order); `groupStart`
    // marks the first index of each pre-condition group.
    static void applyManualPositions(std::vector<int> &order, const std::vector<Key> &keys,
                                     const QStringList &listItems, const std::vector<bool> &groupStart);

    template<typename T> static const QVObject &objectOf(const T &value)
    {
        if constexpr (std::is_base_of_v<QVObject, T>)
            return value;
        else
            return *value;
    }
};

template<typename T>
void ListSorter::sort(QList<T> &list, const PreCondition<T> &preCondition,
                      const std::optional<QVSorting> &sorting)
{
    if (list.size() < 2)
        return;
    const std::vector<Key> keys = keysOf(list);
    const std::optional<QVSortingType> type =
        sorting ? std::optional<QVSortingType>(sorting->type) : std::nullopt;
    auto preAnswer = [&](int a, int b) {
        if (!preCondition)
            return 0;
        switch (preCondition(std::as_const(list)[a], std::as_const(list)[b])) {
        case PreConditionResult::less:
            return -1;
        case PreConditionResult::greater:
            return 1;
        case PreConditionResult::ignore:
            break;
        }
        return 0;
    };
    std::vector<int> order;
    if (!preCondition) {
        // The same order as `compare`, from keys packed once: the sort then reads numbers in a
        // row instead of following optionals and branches per comparison.
        order = packedOrder(keys, type, nullptr);
    } else {
        order.resize(size_t(list.size()));
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (const int answer = preAnswer(a, b))
                return answer < 0;
            return compare(keys[size_t(a)], keys[size_t(b)], type) < 0;
        });
    }
    if (type == QVSortingType::manually && sorting->listItems) {
        std::vector<bool> groupStart(order.size(), false);
        groupStart[0] = true;
        for (size_t i = 1; i < order.size(); ++i)
            groupStart[i] = preAnswer(order[i - 1], order[i]) != 0;
        applyManualPositions(order, keys, *sorting->listItems, groupStart);
    }
    reorder(list, std::move(order));
}

template<typename T>
void ListSorter::sortInGroups(QList<T> &list, const std::vector<int> &groups,
                              const std::optional<QVSorting> &sorting)
{
    Q_ASSERT(groups.size() == size_t(list.size()));
    if (list.size() < 2)
        return;
    const std::vector<Key> keys = keysOf(list);
    const std::optional<QVSortingType> type =
        sorting ? std::optional<QVSortingType>(sorting->type) : std::nullopt;
    std::vector<int> order = packedOrder(keys, type, &groups);
    if (type == QVSortingType::manually && sorting->listItems) {
        std::vector<bool> groupStart(order.size(), false);
        groupStart[0] = true;
        for (size_t i = 1; i < order.size(); ++i)
            groupStart[i] = groups[size_t(order[i - 1])] != groups[size_t(order[i])];
        applyManualPositions(order, keys, *sorting->listItems, groupStart);
    }
    reorder(list, std::move(order));
}

template<typename T> void ListSorter::reorder(QList<T> &list, std::vector<int> order)
{
    // A list shared with its caller is copied once, not detached and then moved from.
    if (!list.isDetached()) {
        QList<T> sorted;
        sorted.reserve(list.size());
        for (int index : order)
            sorted.append(std::as_const(list)[index]);
        list = std::move(sorted);
        return;
    }
    permuteInPlace(list, order);
}
