#include "core/presentation/widgets/lists/list_row_model.h"
#include "list_fixtures.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace list_fixtures;

namespace {

// The row operations a model announces, as text: "-3..4" removed, "+2..2" inserted, "~0..5" changed,
// "reset", "move 1->3".
class OperationLog
{
public:
    explicit OperationLog(ListRowModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [this](const QModelIndex &, int first, int last) {
                             entries << QStringLiteral("-%1..%2").arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex &, int first, int last) {
                             entries << QStringLiteral("+%1..%2").arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex &first, const QModelIndex &last) {
                             entries << QStringLiteral("~%1..%2").arg(first.row()).arg(last.row());
                         });
        QObject::connect(model, &QAbstractItemModel::modelReset, model,
                         [this] { entries << QStringLiteral("reset"); });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model,
                         [this](const QModelIndex &, int start, int, const QModelIndex &, int destination) {
                             entries << QStringLiteral("move %1->%2").arg(start).arg(destination);
                         });
    }
    QStringList take() { return std::exchange(entries, {}); }
    QStringList entries;
};

// The rows the model must show for a list, as text: "H" header, "[id]" section, uuid for items.
QStringList expectedRows(const QList<ListItemRef> &items, const QList<ListSection> &sections, bool header)
{
    QStringList rows;
    if (items.isEmpty())
        return rows;
    if (header)
        rows << QStringLiteral("H");
    int k = 0;
    for (int i = 0; i < items.size(); ++i) {
        for (; k < sections.size() && sections.at(k).startIndex <= i; ++k)
            rows << QLatin1Char('[') + sections.at(k).id + QLatin1Char(']');
        rows << items.at(i)->uuid;
    }
    for (; k < sections.size(); ++k)
        rows << QLatin1Char('[') + sections.at(k).id + QLatin1Char(']');
    return rows;
}

QStringList shownRows(const ListRowModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        switch (model.rowKind(row)) {
        case ListRowModel::RowKind::header:
            rows << QStringLiteral("H");
            break;
        case ListRowModel::RowKind::section:
            rows << QLatin1Char('[') + model.sectionAt(row).id + QLatin1Char(']');
            break;
        case ListRowModel::RowKind::item:
            rows << model.itemAt(row)->uuid;
            break;
        }
    }
    return rows;
}

} // namespace

TEST(ListRowModelTest, AnnouncesExactlyTheRowsThatChanged)
{
    ListRowModel model;
    auto checker = testing_support::checkModel(&model);
    OperationLog log(&model);
    const QList<ListItemRef> abcde = tasks(QStringLiteral("abcde"));

    model.setContent(abcde, { section("open", 0), section("done", 3) }, true, true);
    EXPECT_EQ(log.take(), QStringList { "reset" }); // an empty list is never animated
    EXPECT_EQ(shownRows(model), (QStringList { "H", "[open]", "a", "b", "c", "[done]", "d", "e" }));

    // c leaves the first section, x joins the second.
    const QList<ListItemRef> next { abcde[0], abcde[1], abcde[3], task("x"), abcde[4] };
    model.setContent(next, { section("open", 0), section("done", 2) }, true, true);
    // d stays where it is but is now item 2 instead of 3: changed in place.
    EXPECT_EQ(log.take(), (QStringList { "-4..4", "+6..6", "~5..5" }));
    EXPECT_EQ(shownRows(model), (QStringList { "H", "[open]", "a", "b", "[done]", "d", "x", "e" }));

    // A new record of the same row changes the row in place; no removal, no insertion.
    auto renamed = task("d");
    renamed->title = QStringLiteral("renamed");
    QList<ListItemRef> renamedList = next;
    renamedList[2] = renamed;
    model.setContent(renamedList, { section("open", 0), section("done", 2) }, true, true);
    EXPECT_EQ(log.take(), QStringList { "~5..5" });
    EXPECT_EQ(model.data(model.index(5)).toString(), QStringLiteral("renamed"));

    // The second section replaced by another one: no animation, the header shows the new title.
    model.setContent(renamedList, { section("open", 0), section("later", 2) }, true, true);
    EXPECT_EQ(log.take(), QStringList { "~4..4" });
    EXPECT_EQ(model.data(model.index(4)).toString(), QStringLiteral("LATER"));

    // Without animation: a reset.
    model.setContent(abcde, {}, false, false);
    EXPECT_EQ(log.take(), QStringList { "reset" });
}

TEST(ListRowModelTest, RandomUpdatesAlwaysEndInTheNewLayout)
{
    ListRowModel model;
    auto checker = testing_support::checkModel(&model);
    QRandomGenerator random(11);
    QList<ListItemRef> pool;
    for (int i = 0; i < 12; ++i)
        pool.append(task(QString(QChar(u'a' + i)), QStringLiteral("d%1").arg(i % 3)));

    for (int round = 0; round < 200; ++round) {
        QList<ListItemRef> items;
        for (const ListItemRef &row : pool) {
            const int dice = random.bounded(0, 6);
            if (dice == 0)
                continue;
            if (dice == 1) { // a changed record of the same row
                auto changed =
                    std::make_shared<TaskItemInfo>(*std::static_pointer_cast<const TaskItemInfo>(row));
                changed->completed = random.bounded(0, 2) == 1;
                changed->datesInfo =
                    DatesInfo { .datesTitle = QStringLiteral("d%1").arg(random.bounded(0, 3)) };
                items.insert(random.bounded(0, int(items.size()) + 1), changed);
            } else {
                items.append(row);
            }
        }
        QList<ListSection> sections;
        int start = 0;
        const QStringList ids { "p", "q", "r", "s" };
        for (const QString &id : ids) {
            if (random.bounded(0, 2) == 0)
                continue;
            sections.append(section(id, start));
            start = std::min(int(items.size()), start + random.bounded(1, 4));
        }
        const bool header = round % 7 != 0;
        model.setContent(items, sections, header, true);
        ASSERT_EQ(shownRows(model), expectedRows(items, sections, header)) << "round " << round;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.rowKind(row) == ListRowModel::RowKind::item)
                ASSERT_EQ(model.itemAt(row), items.at(model.indexAt(row))); // the very records handed over
        }
    }
}

TEST(ListRowModelTest, MovesItemsOnlyWithinTheirSection)
{
    ListRowModel model;
    auto checker = testing_support::checkModel(&model);
    model.setContent(tasks("abcde"), { section("one", 0), section("two", 3) }, true, false);
    OperationLog log(&model);

    model.moveItem(0, 2); // a takes the place of c
    EXPECT_EQ(shownRows(model), (QStringList { "H", "[one]", "b", "c", "a", "[two]", "d", "e" }));
    EXPECT_EQ(log.take(), (QStringList { "move 2->5", "~2..4" }));

    model.moveItem(4, 3); // e takes the place of d
    EXPECT_EQ(shownRows(model), (QStringList { "H", "[one]", "b", "c", "a", "[two]", "e", "d" }));

    model.moveItem(1, 3); // across sections: refused
    EXPECT_EQ(shownRows(model), (QStringList { "H", "[one]", "b", "c", "a", "[two]", "e", "d" }));
    EXPECT_EQ(model.items().at(1)->uuid, QStringLiteral("c"));
}

namespace {

// A row that tells on which thread it was freed.
class FreedRow : public TaskItemInfo
{
public:
    explicit FreedRow(std::shared_ptr<std::atomic<int>> freedOnUiThread)
        : m_freedOnUiThread(std::move(freedOnUiThread))
    { }
    ~FreedRow() override
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++*m_freedOnUiThread;
    }

private:
    std::shared_ptr<std::atomic<int>> m_freedOnUiThread;
};

QList<ListItemRef> freedRows(int count, const std::shared_ptr<std::atomic<int>> &freedOnUiThread)
{
    QList<ListItemRef> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<FreedRow>(freedOnUiThread);
        row->uuid = QString::number(i);
        rows.append(row);
    }
    return rows;
}

} // namespace

// Freeing tens of thousands of rows takes longer than a frame: the rows of a long list the model
// lets go of are freed off the UI thread, whether it is replaced whole, by differences or with the
// model; a short list is freed at once.
TEST(ListRowModelTest, LetsGoOfALongListOffTheUiThread)
{
    const auto freedOnUiThread = std::make_shared<std::atomic<int>>(0);
    {
        ListRowModel model;
        model.setContent(freedRows(5000, freedOnUiThread), {}, false, false);
        model.setContent(freedRows(5000, freedOnUiThread), {}, false, true); // differences
        model.setContent(freedRows(3, freedOnUiThread), {}, false, false); // replaced whole
        EXPECT_EQ(freedOnUiThread->load(), 0);
        model.setContent(freedRows(5000, freedOnUiThread), {}, false, false);
        EXPECT_EQ(freedOnUiThread->load(), 3); // the short list, at once
    } // with the model
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(freedOnUiThread->load(), 3);
}
