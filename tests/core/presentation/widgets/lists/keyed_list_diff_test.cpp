/*
 * Checks the edit scripts that turn one keyed list into another, with strings as lists and
 * characters as keys. diffOf() computes a script, applyScript() replays it to prove it correct,
 * and lcsLength() gives an independent measure of how short it can be. Fixed cases pin exact
 * positions, random ones compare against the two helpers, and the last test lowers the edit bound,
 * where a script must stay correct but may be longer.
 */
#include "core/presentation/widgets/lists/keyed_list_diff.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <gtest/gtest.h>

namespace {

// Applies a script to `before` and returns the result (removals by old position, insertions by new
// position taken from `after`).
QString applyScript(const QString &before, const QString &after, const KeyedListDiff &diff)
{
    QString result;
    // A single cursor walks the removals, so they must be in ascending order. Insertions must
    // ascend too, since each position counts the ones before it: for abcd to xbcy, removing 0 and
    // 3 leaves bc, then x at 0 and y at 3 give xbcy.
    size_t removed = 0;
    for (int i = 0; i < before.size(); ++i) {
        if (removed < diff.removed.size() && diff.removed[removed] == i) {
            ++removed;
            continue;
        }
        result.append(before.at(i));
    }
    for (int position : diff.inserted)
        result.insert(position, after.at(position));
    return result;
}

// Length of the longest common subsequence, the reference for the script's length.
int lcsLength(const QString &a, const QString &b)
{
    // One row of the usual table: after step i, row[j] is the common length of the first i
    // characters of a and the first j of b. The extra column 0 stays 0.
    std::vector<int> row(size_t(b.size()) + 1, 0);
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = 0;
        for (int j = 1; j <= b.size(); ++j) {
            // Saves the value of the previous step before it is overwritten; it becomes the
            // diagonal for the next j.
            const int up = row[size_t(j)];
            row[size_t(j)] =
                a.at(i - 1) == b.at(j - 1) ? diagonal + 1 : std::max(row[size_t(j)], row[size_t(j) - 1]);
            diagonal = up;
        }
    }
    return row[size_t(b.size())];
}

KeyedListDiff diffOf(const QString &a, const QString &b,
                     int maxEdits = KeyedListDiff::defaultMaxEditsPerSplit)
{
    // The algorithm gets just the two lengths and a comparison by index, with the old index first.
    return KeyedListDiff::compute(
        int(a.size()), int(b.size()), [&](int i, int j) { return a.at(i) == b.at(j); }, maxEdits);
}

} // namespace

TEST(KeyedListDiffTest, ProducesShortestScripts)
{
    struct Case
    {
        const char *before;
        const char *after;
        std::vector<int> removed;
        std::vector<int> inserted;
    };
    const Case cases[] = {
        { "", "", {}, {} },
        { "", "abc", {}, { 0, 1, 2 } },
        { "abc", "", { 0, 1, 2 }, {} },
        { "abc", "abc", {}, {} },
        { "abc", "abxc", {}, { 2 } },
        { "abxc", "abc", { 2 }, {} },
        { "abcd", "xbcy", { 0, 3 }, { 0, 3 } },
    };
    for (const Case &c : cases) {
        const KeyedListDiff diff = diffOf(QString::fromLatin1(c.before), QString::fromLatin1(c.after));
        EXPECT_EQ(diff.removed, c.removed) << c.before << " -> " << c.after;
        EXPECT_EQ(diff.inserted, c.inserted) << c.before << " -> " << c.after;
    }
}

TEST(KeyedListDiffTest, AnExchangeOfNeighboursMovesOneOfThem)
{
    const KeyedListDiff diff = diffOf(QStringLiteral("abcd"), QStringLiteral("acbd"));
    // Moving either b or c is a shortest answer, so the sizes are checked and not the positions.
    EXPECT_EQ(diff.removed.size(), 1u);
    EXPECT_EQ(diff.inserted.size(), 1u);
    EXPECT_EQ(applyScript(QStringLiteral("abcd"), QStringLiteral("acbd"), diff), QStringLiteral("acbd"));
}

TEST(KeyedListDiffTest, RandomEditsGiveCorrectAndShortestScripts)
{
    // The fixed seed repeats the same 300 rounds on every run, so a failure can be reproduced.
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        QString a;
        const int length = random.bounded(0, 40);
        // Five letters over up to 39 places give many duplicate keys, and so many ways to match
        // them.
        for (int i = 0; i < length; ++i)
            a.append(QChar(u'a' + random.bounded(0, 5)));
        QString b = a;
        const int edits = random.bounded(0, 12);
        for (int e = 0; e < edits; ++e) {
            // An empty string can only grow. The insert position may equal the size, which
            // appends.
            if (!b.isEmpty() && random.bounded(0, 2) == 0)
                b.remove(random.bounded(0, int(b.size())), 1);
            else
                b.insert(random.bounded(0, int(b.size()) + 1), QChar(u'a' + random.bounded(0, 5)));
        }
        const KeyedListDiff diff = diffOf(a, b);
        ASSERT_EQ(applyScript(a, b, diff), b) << a.toStdString() << " -> " << b.toStdString();
        const int common = lcsLength(a, b);
        // What is not removed is kept, and no script can keep more than the longest common
        // subsequence.
        EXPECT_EQ(int(diff.removed.size()), int(a.size()) - common)
            << a.toStdString() << " -> " << b.toStdString();
        EXPECT_EQ(int(diff.inserted.size()), int(b.size()) - common);
    }
}

TEST(KeyedListDiffTest, PastTheBoundAPartIsReplacedWholeButStaysCorrect)
{
    // The digits and letters of a are interleaved in b. At best 11 of 20 characters stay, such as
    // 0 followed by a to j, so the shortest script removes 9.
    const QString a = QStringLiteral("0123456789abcdefghij");
    const QString b = QStringLiteral("0a1b2c3d4e5f6g7h8i9j");
    const KeyedListDiff bounded = diffOf(a, b, 2);
    EXPECT_EQ(applyScript(a, b, bounded), b);
    const KeyedListDiff full = diffOf(a, b);
    // The bounded script may happen to be just as short, hence no strict comparison.
    EXPECT_LE(full.removed.size(), bounded.removed.size());
    EXPECT_EQ(int(full.removed.size()), int(a.size()) - lcsLength(a, b));
}
