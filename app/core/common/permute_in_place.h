#pragma once

#include <QtCore/QList>

#include <utility>
#include <vector>

// Rearranges `list` so that its item i is the one that was at `order[i]`, where `order` is a
// permutation of the list's indices; `order` is used up. The items move a cycle of the permutation
// at a time, each once or twice: a second buffer of tens of thousands of large objects costs more in
// fresh pages than the moves themselves.
template<typename T> void permuteInPlace(QList<T> &list, std::vector<int> &order)
{
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] < 0 || size_t(order[start]) == start)
            continue;
        T carried = std::move(list[qsizetype(start)]);
        size_t at = start;
        while (size_t(order[at]) != start) {
            const size_t from = size_t(order[at]);
            list[qsizetype(at)] = std::move(list[qsizetype(from)]);
            order[at] = -1;
            at = from;
        }
        list[qsizetype(at)] = std::move(carried);
        order[at] = -1;
    }
}
