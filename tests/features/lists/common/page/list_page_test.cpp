// The list page: reloads after synchronisations and logouts, and stores the order rows are dragged
// into.
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/sync/sync_runner.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "features/lists/common/list_page.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

using namespace Qt::StringLiterals;

namespace {

// Runs a shown ListPage against an AppBloc whose sync runner and sync configuration are the
// in-memory classes below. SetUp lets the bloc's first sync finish; makePage then connects the
// page to the bloc, the order saver and a reload counter, and a test feeds it rows through
// setContent. From there the tests send bloc events, drag a row or scroll, and read the counters
// and the saved orders. labelRow gives each row its uuid as text, which is how rowWidget finds it
// again for dragRow.
constexpr int rowHeight = 30;

// sync() never suspends, so a run is counted before its caller continues. The bloc's state may
// still call the sync active at that moment, which is why tests wait for both.
class CountingSyncRunner : public SyncRunner
{
public:
    QCoro::Task<bool> isAuthorized() override { co_return true; }
    QCoro::Task<> sync(bool) override
    {
        ++finishedRuns;
        co_return;
    }
    QCoro::Task<> logout() override { co_return; }
    int finishedRuns = 0;
};

// Reports a signed-in account with a token and drops whatever is written, so a setter never
// changes what a later read returns.
class EnabledSyncConfig : public SyncConfig
{
public:
    bool syncEnabled = true;
    QCoro::Task<std::optional<QString>> userLogin() override
    {
        co_return std::optional<QString>(u"a@b.org"_s);
    }
    QCoro::Task<> setUserLogin(std::optional<QString>) override { co_return; }
    QCoro::Task<std::optional<QString>> authToken() override { co_return std::optional<QString>(u"token"_s); }
    QCoro::Task<> setAuthToken(std::optional<QString>) override { co_return; }
    QCoro::Task<bool> isSyncEnabled() override { co_return bool(syncEnabled); }
    QCoro::Task<> setSyncEnabled(bool) override { co_return; }
    QCoro::Task<std::optional<QDateTime>> lastSyncDate() override { co_return std::nullopt; }
    QCoro::Task<> setLastSyncDate(std::optional<QDateTime>) override { co_return; }
    QCoro::Task<std::optional<qint64>> serverTimeDiff() override { co_return std::nullopt; }
    QCoro::Task<> setServerTimeDiff(std::optional<qint64>) override { co_return; }
    QCoro::Task<QStringList> uploadedFileNames() override { co_return QStringList(); }
    QCoro::Task<> setUploadedFileNames(QStringList) override { co_return; }
    QCoro::Task<QStringList> downloadingFileNames() override { co_return QStringList(); }
    QCoro::Task<> setDownloadingFileNames(QStringList) override { co_return; }
};

class RecordingOrderSaver : public ListOrderSaver
{
public:
    struct Saved
    {
        QVSortingListType listType;
        QString listId;
        QStringList order;
    };
    QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) override
    {
        saved.append({ listType, listId, order });
        co_return;
    }
    QList<Saved> saved;
};

std::shared_ptr<TaskItemInfo> task(const QString &uuid, bool completed = false)
{
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = uuid;
    row->title = uuid;
    row->completed = completed;
    return row;
}

QWidget *labelRow(const ListItemRef &item, int)
{
    auto *label = new QLabel(item->uuid);
    // The fixed height lets a test measure a drag in rows: 40 pixels is one row and 10 more.
    label->setFixedHeight(rowHeight);
    return label;
}

class ListPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        await(settings->init());
        AppBlocDependencies services;
        services.syncManager = [this] { return sync; };
        services.syncConfig = [this] { return config; };
        services.appSettings = [this] { return settings; };
        services.logoutUser = []() -> QCoro::Task<bool> { co_return true; };
        bloc = std::make_unique<AppBloc>(std::move(services));
        // One run is expected although no event was added here: the bloc starts it itself. A test
        // that syncs again therefore waits for 2.
        ASSERT_TRUE(waitUntil([&] { return sync->finishedRuns == 1 && !bloc->state().isSyncActive; }));
    }

    std::unique_ptr<ListPage> makePage(ListPage::Options options)
    {
        // These fields are set here whatever the caller passed. The page gets a raw bloc pointer
        // and a callback into the fixture, so it must be destroyed before the fixture; the tests
        // hold it in a local variable.
        options.appBloc = bloc.get();
        options.orderSaver = saver;
        options.itemBuilder = labelRow;
        options.onReload = [this] { ++reloads; };
        auto page = std::make_unique<ListPage>(std::move(options));
        page->resize(300, 400);
        page->show();
        return page;
    }

    // The built row showing `uuid`.
    static QWidget *rowWidget(ListPage &page, const QString &uuid)
    {
        SliverScrollView *scroll = page.listView()->scrollView();
        // Only built rows are searched, so the layout has to catch up with content that was just
        // set. A row that is absent or not built gives null.
        scroll->ensureLayout();
        for (int row : scroll->builtRows(page.listView()->sliver())) {
            auto *label = qobject_cast<QLabel *>(scroll->rowView(page.listView()->sliver(), row));
            if (label && label->text() == uuid)
                return label;
        }
        return nullptr;
    }

    // Drags the row `uuid` by `dy` pixels and drops it.
    static void dragRow(ListPage &page, const QString &uuid, int dy)
    {
        QWidget *row = rowWidget(page, uuid);
        // An ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_NE(row, nullptr);
        // Kept in global coordinates and mapped back at each step, since the row may move under
        // the pointer during the drag.
        const QPoint start = row->mapToGlobal(QPoint(10, 10));
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
        // The moves start only once the list reports a drag, as the press has to be held first.
        ASSERT_TRUE(waitUntil([&] { return page.listView()->reorderableList()->isDragging(); }, 10000));
        QPoint pointer = start;
        // Moves in steps of 5 pixels: a dy of -40 gives 8 steps and ends 40 above the start. A
        // remainder is dropped, so 42 also moves 40.
        for (int step = 1; step <= std::abs(dy) / 5; ++step) {
            pointer = start + QPoint(0, dy > 0 ? step * 5 : -step * 5);
            QTest::mouseMove(row, row->mapFromGlobal(pointer));
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, row->mapFromGlobal(pointer));
    }

    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    std::shared_ptr<CountingSyncRunner> sync = std::make_shared<CountingSyncRunner>();
    std::shared_ptr<EnabledSyncConfig> config = std::make_shared<EnabledSyncConfig>();
    std::shared_ptr<RecordingOrderSaver> saver = std::make_shared<RecordingOrderSaver>();
    std::unique_ptr<AppBloc> bloc;
    int reloads = 0;
};

// What a run wrote reaches the list through its holder, as a local change does; the page itself
// reloads only when the account is signed out.
TEST_F(ListPageTest, ReloadsOncePerLogoutAndNotAfterASync)
{
    auto page = makePage({});
    page->setContent(false, {}, { task(u"a"_s) });

    bloc->add(AppEvent::syncRequested(false, true));
    ASSERT_TRUE(waitUntil([&] { return sync->finishedRuns == 2 && !bloc->state().isSyncActive; }));
    // Gives a late reload the chance to be counted before the check for none.
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 0);

    // An email has to be there before it can be lost, so one is set first. The locale change after
    // it shows that another change of state causes no reload.
    bloc->add(AppEvent::emailChanged(u"a@b.org"_s));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
    bloc->add(AppEvent::localeChanged(u"de"_s));
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(reloads, 0);
    bloc->add(AppEvent::emailChanged(std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().email.has_value(); }));
    EXPECT_EQ(reloads, 1);
}

TEST_F(ListPageTest, ADraggedRowIsStoredAsTheListsManualOrderWithoutCompletedRows)
{
    ListPage::Options options;
    options.isReorderable = true;
    options.sortingListType = QVSortingListType::dailyPlan;
    options.listId = u"14122026"_s;
    auto page = makePage(std::move(options));
    page->setContent(false, {}, { task(u"a"_s), task(u"b"_s), task(u"c"_s), task(u"done"_s, true) });

    // 40 pixels up carries b past a, which is 30 high: a, b, c, done becomes b, a, c, done, and
    // the completed row is left out of the stored order.
    dragRow(*page, u"b"_s, -rowHeight - 10);
    ASSERT_TRUE(waitUntil([&] { return !saver->saved.isEmpty(); }));
    ASSERT_EQ(saver->saved.size(), 1);
    EXPECT_EQ(saver->saved[0].listType, QVSortingListType::dailyPlan);
    EXPECT_EQ(saver->saved[0].listId, u"14122026"_s);
    EXPECT_EQ(saver->saved[0].order, (QStringList { u"b"_s, u"a"_s, u"c"_s }));
}

TEST_F(ListPageTest, AListWithoutOrderKeyReordersOnScreenButStoresNothing)
{
    ListPage::Options options;
    // No sortingListType or listId is set, so the new order has no key to be stored under.
    options.isReorderable = true;
    auto page = makePage(std::move(options));
    page->setContent(false, {}, { task(u"a"_s), task(u"b"_s) });

    dragRow(*page, u"b"_s, -rowHeight - 10);
    ASSERT_TRUE(waitUntil([&] { return page->listView()->items().first()->uuid == u"b"; }));
    // The row has already moved on screen; settling lets a save that comes later still show up in
    // the check.
    ASSERT_TRUE(testing_support::settle());
    EXPECT_TRUE(saver->saved.isEmpty());
}

TEST_F(ListPageTest, LoadsMoreOncePerContentNearTheEnd)
{
    int loads = 0;
    ListPage::Options options;
    options.onLoadMore = [&] { ++loads; };
    auto page = makePage(std::move(options));
    QList<ListItemRef> rows;
    // 40 rows of 30 pixels make 1200 in a page 400 high, which leaves room to scroll.
    for (int i = 0; i < 40; ++i)
        rows.append(task(QString::number(i)));
    page->setContent(false, {}, rows);
    SliverScrollView *scroll = page->listView()->scrollView();
    scroll->ensureLayout();

    // 50 pixels short of the limit does not load; the limit itself does, so the comparison
    // includes it.
    scroll->setScrollOffset(scroll->maximumScrollOffset() - ListPage::loadMoreExtent - 50);
    EXPECT_EQ(loads, 0);
    scroll->setScrollOffset(scroll->maximumScrollOffset() - ListPage::loadMoreExtent);
    EXPECT_EQ(loads, 1);
    scroll->setScrollOffset(scroll->maximumScrollOffset());
    EXPECT_EQ(loads, 1);

    // The next content re-arms it.
    page->setContent(false, {}, rows);
    // The rows are the same as before, so it is the call to setContent that counts, not a
    // difference in the rows.
    scroll->setScrollOffset(scroll->maximumScrollOffset() - 10);
    EXPECT_EQ(loads, 2);
}

TEST_F(ListPageTest, ShowsTheLoadingIndicatorThenThePlaceholderOrTheRows)
{
    ListPage::Options options;
    options.placeholderBuilder = [] { return new QLabel(u"nothing"_s); };
    auto page = makePage(std::move(options));
    EXPECT_TRUE(page->loadingIndicator()->isVisible());

    // A section without rows still counts as empty, so the placeholder must show.
    page->setContent(false, { ListSection { u"s"_s, u"S"_s, 0 } }, {});
    ASSERT_TRUE(waitUntil([&] { return !page->loadingIndicator()->isVisible(); }));
    EXPECT_TRUE(page->listView()->isShowingEmptyView());

    page->setContent(false, {}, { task(u"a"_s) });
    // Checked without a wait, so setContent must have left the empty view before it returns.
    EXPECT_FALSE(page->listView()->isShowingEmptyView());
    EXPECT_NE(rowWidget(*page, u"a"_s), nullptr);
}

} // namespace
