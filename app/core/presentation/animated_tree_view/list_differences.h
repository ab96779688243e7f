#pragma once

#include <algorithm>
#include <vector>

// Shortest edit script between two sequences without move detection: the positions of the old
// sequence that are removed and of the new sequence that are inserted, everything else kept in order.
struct ListDifferences
{
    std::vector<int> removed; // positions in the old sequence, ascending
    std::vector<int> inserted; // positions in the new sequence, ascending

    // `same(i, j)` tells whether old element i and new element j are the same element.
    template<typename Same>
    static ListDifferences compute(int oldCount, int newCount, Same same, int maxEdits = 1000)
    {
        ListDifferences result;
        int start = 0;
        while (start < oldCount && start < newCount && same(start, start))
            ++start;
        int oldEnd = oldCount;
        int newEnd = newCount;
        while (oldEnd > start && newEnd > start && same(oldEnd - 1, newEnd - 1)) {
            --oldEnd;
            --newEnd;
        }
        const int n = oldEnd - start;
        const int m = newEnd - start;
        // Greedy forward search, keeping the furthest reaching x of every diagonal per edit count.
        // Past `maxEdits` the middle part is replaced as a whole: still a correct script, not the
        // shortest, at bounded cost.
        const int maxD = std::min(n + m, maxEdits);
        const int offset = maxD + 1;
        std::vector<int> v(size_t(2 * offset + 1), 0);
        std::vector<std::vector<int>> trace; // trace[d][d + k]: v[k] before edit count d
        bool found = false;
        for (int d = 0; d <= maxD && !found; ++d) {
            trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
            for (int k = -d; k <= d; k += 2) {
                int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                    ? v[size_t(offset + k + 1)]
                    : v[size_t(offset + k - 1)] + 1;
                int y = x - k;
                while (x < n && y < m && same(start + x, start + y)) {
                    ++x;
                    ++y;
                }
                v[size_t(offset + k)] = x;
                if (x >= n && y >= m) {
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            for (int i = start; i < oldEnd; ++i)
                result.removed.push_back(i);
            for (int j = start; j < newEnd; ++j)
                result.inserted.push_back(j);
            return result;
        }
        // Walk back through the trace.
        int x = n;
        int y = m;
        for (int d = int(trace.size()) - 1; d > 0; --d) {
            const std::vector<int> &previous = trace[size_t(d)];
            const auto at = [&](int k) { return previous[size_t(d + k)]; };
            const int k = x - y;
            const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
            const int previousK = down ? k + 1 : k - 1;
            const int previousX = at(previousK);
            const int previousY = previousX - previousK;
            while (x > previousX && y > previousY) {
                --x;
                --y;
            }
            if (down)
                result.inserted.push_back(start + previousY);
            else
                result.removed.push_back(start + previousX);
            x = previousX;
            y = previousY;
        }
        std::sort(result.removed.begin(), result.removed.end());
        std::sort(result.inserted.begin(), result.inserted.end());
        return result;
    }
};
