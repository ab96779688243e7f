#pragma once

#include <algorithm>
#include <vector>

// Shortest edit script between two sequences: which elements of the old one are removed and which
// elements of the new one are inserted, everything else kept in order. No move detection: an
// element that changed its place is removed at its old place and inserted at its new one.
//
// The search runs in linear space (middle snake, divide and conquer) after stripping the common
// start and end. The number of steps the search tries per split is bounded by `maxEditsPerSplit`:
// a part of the lists that differs by more than about twice that many edits is replaced as a whole
// (all its old elements removed, all its new ones inserted). That script is still correct, only not
// the shortest; it keeps the cost of a list that changed completely near linear.
struct KeyedListDiff
{
    std::vector<int> removed; // positions in the old sequence, ascending
    std::vector<int> inserted; // positions in the new sequence, ascending

    static constexpr int defaultMaxEditsPerSplit = 1000;

    // `same(i, j)` tells whether old element i and new element j are the same element.
    template<typename Same>
    static KeyedListDiff compute(int oldCount, int newCount, Same same,
                                 int maxEditsPerSplit = defaultMaxEditsPerSplit);
};

namespace keyed_list_diff_detail {

template<typename Same> class Differ
{
public:
    Differ(Same &same, int maxEdits, KeyedListDiff &out)
        : m_same(same)
        , m_maxEdits(maxEdits)
        , m_out(out)
    { }

    void run(int a0, int a1, int b0, int b1)
    {
        // Common start and end.
        while (a0 < a1 && b0 < b1 && m_same(a0, b0)) {
            ++a0;
            ++b0;
        }
        while (a0 < a1 && b0 < b1 && m_same(a1 - 1, b1 - 1)) {
            --a1;
            --b1;
        }
        if (a0 == a1) {
            for (int j = b0; j < b1; ++j)
                m_out.inserted.push_back(j);
            return;
        }
        if (b0 == b1) {
            for (int i = a0; i < a1; ++i)
                m_out.removed.push_back(i);
            return;
        }
        int x = 0;
        int y = 0;
        if (bisect(a0, a1, b0, b1, x, y)) {
            run(a0, x, b0, y);
            run(x, a1, y, b1);
        } else {
            for (int i = a0; i < a1; ++i)
                m_out.removed.push_back(i);
            for (int j = b0; j < b1; ++j)
                m_out.inserted.push_back(j);
        }
    }

private:
    // Finds the middle snake of old[a0, a1) against new[b0, b1); its start (x, y) splits the
    // problem into two with half the edits each. False when the bound is reached first or when the
    // two parts have nothing in common.
    bool bisect(int a0, int a1, int b0, int b1, int &splitX, int &splitY)
    {
        const int n = a1 - a0;
        const int m = b1 - b0;
        const int maxD = std::min((n + m + 1) / 2, m_maxEdits);
        const int offset = maxD + 1;
        const int length = 2 * offset + 1;
        m_forward.assign(size_t(length), -1);
        m_backward.assign(size_t(length), -1);
        int *forward = m_forward.data();
        int *backward = m_backward.data();
        forward[offset + 1] = 0;
        backward[offset + 1] = 0;
        const int delta = n - m;
        const bool front = (delta % 2) != 0;
        int k1start = 0;
        int k1end = 0;
        int k2start = 0;
        int k2end = 0;
        for (int d = 0; d < maxD; ++d) {
            for (int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const int k1Offset = offset + k1;
                int x1;
                if (k1 == -d || (k1 != d && forward[k1Offset - 1] < forward[k1Offset + 1]))
                    x1 = forward[k1Offset + 1];
                else
                    x1 = forward[k1Offset - 1] + 1;
                int y1 = x1 - k1;
                while (x1 < n && y1 < m && m_same(a0 + x1, b0 + y1)) {
                    ++x1;
                    ++y1;
                }
                forward[k1Offset] = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const int k2Offset = offset + delta - k1;
                    if (k2Offset >= 0 && k2Offset < length && backward[k2Offset] != -1) {
                        const int x2 = n - backward[k2Offset];
                        if (x1 >= x2) {
                            splitX = a0 + x1;
                            splitY = b0 + y1;
                            return true;
                        }
                    }
                }
            }
            for (int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const int k2Offset = offset + k2;
                int x2;
                if (k2 == -d || (k2 != d && backward[k2Offset - 1] < backward[k2Offset + 1]))
                    x2 = backward[k2Offset + 1];
                else
                    x2 = backward[k2Offset - 1] + 1;
                int y2 = x2 - k2;
                while (x2 < n && y2 < m && m_same(a0 + n - x2 - 1, b0 + m - y2 - 1)) {
                    ++x2;
                    ++y2;
                }
                backward[k2Offset] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const int k1Offset = offset + delta - k2;
                    if (k1Offset >= 0 && k1Offset < length && forward[k1Offset] != -1) {
                        const int x1 = forward[k1Offset];
                        const int y1 = offset + x1 - k1Offset;
                        if (x1 >= n - x2) {
                            splitX = a0 + x1;
                            splitY = b0 + y1;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    Same &m_same;
    int m_maxEdits;
    KeyedListDiff &m_out;
    std::vector<int> m_forward;
    std::vector<int> m_backward;
};

} // namespace keyed_list_diff_detail

template<typename Same>
KeyedListDiff KeyedListDiff::compute(int oldCount, int newCount, Same same, int maxEditsPerSplit)
{
    KeyedListDiff result;
    keyed_list_diff_detail::Differ<Same> differ(same, std::max(1, maxEditsPerSplit), result);
    differ.run(0, oldCount, 0, newCount);
    std::sort(result.removed.begin(), result.removed.end());
    std::sort(result.inserted.begin(), result.inserted.end());
    return result;
}
