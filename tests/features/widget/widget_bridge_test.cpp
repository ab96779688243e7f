/*
 * Drives the Android widget refresh and the widget link commands against an in-memory store and
 * lambda sources. A test seeds the store with placed ids and instance configurations, awaits a
 * refresh or a link, then reads back which keys were written and which providers were redrawn. The
 * command tests wrap the same store in a struct that counts database opens, closes, toggles and
 * syncs. The number of running handlers is read through a static call, so it is shared between
 * tests and has to be back at zero when one ends. The last test covers the desktop side, where a
 * widget link still navigates.
 */
#include "core/common/platform/widget_manager.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/usecases/get_daily_plan_count_use_case.h"
#include "core/domain/usecases/get_vorn_box_count_use_case.h"
#include "features/widget/android_uri_handler.h"
#include "features/widget/android_widget_updater.h"
#include "in_memory_widget_store.h"
#include "internal/deep_links/x_callback_url_manager.h"
#include "support/test_support.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using testing_support::await;

namespace {

// The uuid is the part the tests read back, through firstRow, to tell which source filled a
// document.
WidgetListItemData row(const QString &uuid)
{
    WidgetListItemData data;
    data.uuid = uuid;
    data.title = uuid;
    data.objectType = int(QVObjectType::task);
    return data;
}

// The widget bridge over the in-memory store, with list contents that name what was asked for.
class WidgetBridgeTest : public ::testing::Test
{
protected:
    // The lambdas capture nothing, so the result can be copied, changed by a test or outlive the
    // fixture.
    AndroidWidgetUpdater::Sources sources()
    {
        AndroidWidgetUpdater::Sources result;
        // One overdue and two other tasks: the compact document lists them as 1 and 2, while the
        // menu title is expected to read "3 tasks".
        result.vornBoxCount = []() -> QCoro::Task<std::optional<VornBoxCountResult>> {
            VornBoxCountResult counts;
            counts.overdueTaskCount = 1;
            counts.taskCount = 2;
            co_return counts;
        };
        // No daily plan result at all, which has to come out as zero in both daily plan counts of
        // the compact document rather than fail the refresh.
        result.dailyPlanCount = []() -> QCoro::Task<std::optional<DailyPlanCountResult>> {
            co_return std::nullopt;
        };
        result.projectCount = []() -> QCoro::Task<qint64> { co_return 4; };
        result.contextCount = []() -> QCoro::Task<qint64> { co_return 1; };
        // Any day other than today yields "tomorrow", so a wrong day shows up in the row's uuid.
        result.dayItems = [](GetDayItemsUseCase::Day day) -> AndroidWidgetUpdater::Rows {
            co_return QList<WidgetListItemData> { row(day == GetDayItemsUseCase::Day::today ? "today"
                                                                                            : "tomorrow") };
        };
        // The prefix keeps a project request apart from a context request for the same uuid.
        result.projectItems = [](QString uuid) -> AndroidWidgetUpdater::Rows {
            co_return QList<WidgetListItemData> { row("project:" + uuid) };
        };
        result.favoriteItems = []() -> AndroidWidgetUpdater::Rows {
            co_return QList<WidgetListItemData> { row("favorites") };
        };
        result.contextItems = [](QString uuid) -> AndroidWidgetUpdater::Rows {
            co_return QList<WidgetListItemData> { row("context:" + uuid) };
        };
        return result;
    }
    // A key that was never written gives an empty object, not an error, because parsing empty text
    // yields a null document.
    QJsonObject document(const QString &key) const
    {
        return QJsonDocument::fromJson(store->values.value(key).toUtf8()).object();
    }
    // A missing document or an empty list gives an empty string, so a failed refresh shows as a
    // mismatch in the comparison and not as a crash.
    QString firstRow(const QString &key) const
    {
        return document(key).value("listItems").toArray().first().toObject().value("uuid").toString();
    }
    // Takes the ids as one comma-separated string and replaces any earlier placement of that name.
    // It fills the hash directly, so it leaves no trace in the list of written keys.
    void place(const QString &name, const QString &ids) { store->values.insert(name + "_ids", ids); }
    // The key comes from AWConfigManager, so the test follows the same key format as the code that
    // reads the configuration.
    void configure(const QString &name, int id, const QString &json)
    {
        store->values.insert(AWConfigManager::configKey(name, id), json);
    }

    // Has to be declared before the updater, whose initializer uses it: members are initialized in
    // order of declaration.
    std::shared_ptr<InMemoryWidgetStore> store = std::make_shared<InMemoryWidgetStore>();
    AndroidWidgetUpdater updater { store, sources() };
};

// No "_ids" entry exists here, so the refresh finds no instance of any provider.
TEST_F(WidgetBridgeTest, WithoutPlacedWidgetsNothingIsWritten)
{
    await(updater.updateWidgets());
    EXPECT_TRUE(store->written.isEmpty());
    EXPECT_TRUE(store->redrawn.isEmpty());
}

// Seven placed ids lead to six writes: the two compact instances share one document, while each
// general, project and context instance gets its own.
TEST_F(WidgetBridgeTest, SharedDocumentsOnceAndOneDocumentPerListInstance)
{
    place(WidgetNames::compact, "3,4");
    place(WidgetNames::menu, "5");
    place(WidgetNames::general, "12,15");
    place(WidgetNames::project, "20");
    place(WidgetNames::context, "30");
    // Mode 1 is expected to fetch tomorrow's items and mode 3 the favorites, as the first rows
    // below show.
    configure(WidgetNames::general, 12, R"({"widgetMode": 1})");
    configure(WidgetNames::general, 15, R"({"widgetMode": 3})");
    // The parent uuid must reach the source unchanged, also for "vorn_box" and "no_context".
    configure(WidgetNames::project, 20, R"({"parentObject": {"uuid": "vorn_box"}})");
    configure(WidgetNames::context, 30, R"({"parentObject": {"uuid": "no_context"}})");

    await(updater.updateWidgets());

    // Without an instance id the key is the one shared by all instances of the provider.
    const QString compact = AndroidWidgetUpdater::dataKey(WidgetNames::compact, std::nullopt);
    const QString menu = AndroidWidgetUpdater::dataKey(WidgetNames::menu, std::nullopt);
    EXPECT_EQ(
        store->written,
        (QStringList { compact, menu, WidgetNames::general + "_12_data", WidgetNames::general + "_15_data",
                       WidgetNames::project + "_20_data", WidgetNames::context + "_30_data" }));
    // General appears twice because a redraw follows each instance's document, not each provider.
    EXPECT_EQ(store->redrawn,
              (QStringList { WidgetNames::compact, WidgetNames::menu, WidgetNames::general,
                             WidgetNames::general, WidgetNames::project, WidgetNames::context }));
    // Compared as raw text, so the order of the keys counts as well as their values.
    EXPECT_EQ(store->values.value(compact),
              R"({"vbOverdueTaskCount":1,"vbTaskCount":2,"dpOverdueTaskCount":0,"dpTaskCount":0})");
    // Parsing does not keep the written key order, so the number of keys is checked on the object
    // and the leading keys on the text.
    EXPECT_EQ(document(menu).keys().size(), 5);
    EXPECT_TRUE(store->values.value(menu).startsWith(R"({"vbTaskCountTitle":"3 tasks","dpTaskCountTitle":)"));
    EXPECT_EQ(firstRow(menu), "today");
    EXPECT_EQ(firstRow(WidgetNames::general + "_12_data"), "tomorrow");
    EXPECT_EQ(firstRow(WidgetNames::general + "_15_data"), "favorites");
    EXPECT_EQ(firstRow(WidgetNames::project + "_20_data"), "project:vorn_box");
    EXPECT_EQ(firstRow(WidgetNames::context + "_30_data"), "context:no_context");

    // An instance without configuration fails its refresh.
    place(WidgetNames::general, "12,16");
    EXPECT_THROW(await(updater.updateWidgets()), QVException);
}

// A task store and a cloud for the widget commands.
struct CommandWorld
{
    // A test puts the fixture's store here before it calls handler(), which passes the pointer on
    // at that moment; a later change would not reach the updater.
    std::shared_ptr<InMemoryWidgetStore> store = std::make_shared<InMemoryWidgetStore>();
    std::optional<QVTask> task;
    QStringList toggled;
    bool authorized = false;
    int syncs = 0;
    // Empty means that the sync succeeds; otherwise it is called to throw.
    std::function<void()> syncFailure;
    int opened = 0;
    int closed = 0;
    // Stays -1 until the database is closed, so a close that never happened can't pass for a count
    // of 0.
    int runningWhenClosed = -1;

    // The lambdas hold a pointer to this struct, so it must stay in place and outlive the handler.
    // They read the fields when called, which lets a test change the task, the sign-in or the
    // failure between two commands.
    AndroidUriHandler handler(AndroidWidgetUpdater::Sources sources)
    {
        AndroidUriHandler::Services services;
        services.openDatabase = [this]() -> QCoro::Task<> {
            ++opened;
            co_return;
        };
        // Notes the running count during the close, to show whether the closing handler still
        // counts itself.
        services.closeDatabase = [this]() -> QCoro::Task<> {
            ++closed;
            runningWhenClosed = AndroidUriHandler::runningCount();
            co_return;
        };
        services.getTask = [this](QString uuid) -> QCoro::Task<std::optional<QVTask>> {
            // A copy: the task's result takes what it is given.
            if (task && task->uuid == uuid)
                co_return std::optional<QVTask>(task);
            co_return std::nullopt;
        };
        // Records the direction of the toggle from the state before it. The stored task is left as
        // it is, so a repeated command sees the same state again.
        services.toggleCompletion = [this](QVTask target, QDateTime) -> QCoro::Task<> {
            toggled.append(target.uuid +
                           (target.state == QVObjectState::completed ? ":reopened" : ":completed"));
            co_return;
        };
        services.isAuthorized = [this]() -> QCoro::Task<bool> { co_return authorized; };
        // Counts before it may throw, so a failed attempt is included.
        services.sync = [this]() -> QCoro::Task<> {
            ++syncs;
            if (syncFailure)
                syncFailure();
            co_return;
        };
        // Here a std::runtime_error plays the network failure, and everything else counts as a
        // real one.
        services.isNetworkFailure = [](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::runtime_error &) {
                return true;
            } catch (...) {
                return false;
            }
        };
        services.updater = std::make_shared<AndroidWidgetUpdater>(store, std::move(sources));
        return AndroidUriHandler(services);
    }
};

// Runs one handler through an unknown task, a signed-out toggle, an offline sync and a refused
// sync, in that order.
TEST_F(WidgetBridgeTest, CompleteTaskTogglesRefreshesAndSyncsOnlyWhenSignedIn)
{
    CommandWorld world;
    world.store = store;
    place(WidgetNames::compact, "1");
    AndroidUriHandler handler = world.handler(sources());

    // An unknown task changes nothing and refreshes nothing.
    await(handler.handle(QUrl("quorvel://complete_task?uuid=missing")));
    EXPECT_TRUE(world.toggled.isEmpty());
    EXPECT_TRUE(store->written.isEmpty());

    QVTask done;
    done.uuid = "t";
    done.state = QVObjectState::completed;
    world.task = done;
    await(handler.handle(QUrl("quorvel://complete_task?uuid=t")));
    EXPECT_EQ(world.toggled, QStringList { "t:reopened" });
    // Only compact is placed, so one refresh leaves exactly one written key.
    EXPECT_EQ(store->written.size(), 1);
    EXPECT_EQ(world.syncs, 0);

    world.authorized = true;
    // An offline sync must not fail the command: await would pass the exception on and fail the
    // test.
    world.syncFailure = [] { throw std::runtime_error("offline"); };
    await(handler.handle(QUrl("quorvel://complete_task?uuid=t")));
    EXPECT_EQ(world.syncs, 1);
    // Not a network failure, so it has to come through. The command that throws must still close
    // the database and count itself out, which the last two checks cover.
    world.syncFailure = [] { throw QVException("refused"); };
    EXPECT_THROW(await(handler.handle(QUrl("quorvel://complete_task?uuid=t"))), QVException);
    // Every handler opened and closed the database and counted itself out.
    EXPECT_EQ(world.opened, world.closed);
    EXPECT_EQ(AndroidUriHandler::runningCount(), 0);
}

TEST_F(WidgetBridgeTest, InitRefreshesOneInstanceAndNeedsItsId)
{
    CommandWorld world;
    world.store = store;
    // Instance 7 is configured but not placed, so init has to work from the id in the link and not
    // from the placed ids.
    configure(WidgetNames::project, 7, R"({"parentObject": {"uuid": "p1"}})");
    AndroidUriHandler handler = world.handler(sources());

    // Neither a link without an id nor one with a foreign scheme may write or throw.
    await(handler.handle(QUrl("quorvel://init?widgetName=" + WidgetNames::project)));
    await(handler.handle(QUrl("https://init?widgetName=" + WidgetNames::project + "&appWidgetId=7")));
    EXPECT_TRUE(store->written.isEmpty());
    await(handler.handle(QUrl("quorvel://init?widgetName=" + WidgetNames::project + "&appWidgetId=7")));
    EXPECT_EQ(store->written, QStringList { WidgetNames::project + "_7_data" });
    EXPECT_EQ(firstRow(WidgetNames::project + "_7_data"), "project:p1");
}

TEST_F(WidgetBridgeTest, OnlyTheLastRunningHandlerClosesTheDatabase)
{
    CommandWorld world;
    world.store = store;
    place(WidgetNames::compact, "1");
    // The first refresh waits a moment, so the two handlers overlap.
    AndroidWidgetUpdater::Sources slow = sources();
    int calls = 0;
    slow.vornBoxCount = [&calls]() -> QCoro::Task<std::optional<VornBoxCountResult>> {
        // The shared counter makes only the first call wait; the second handler's refresh passes
        // straight through.
        if (calls++ == 0) {
            QTimer timer;
            timer.start(50);
            co_await timer;
        }
        co_return VornBoxCountResult();
    };
    AndroidUriHandler handler = world.handler(slow);
    // A QCoro task starts at once, so the first handler is already counted and suspended on the
    // timer when the second one begins.
    QCoro::Task<> first = handler.handle(QUrl("quorvel://update_widgets"));
    await(handler.handle(QUrl("quorvel://update_widgets")));
    EXPECT_EQ(world.closed, 0); // the first one still runs
    // Waiting runs the event loop, so the timer fires and the first handler can finish and close.
    await(std::move(first));
    EXPECT_EQ(world.closed, 1);
    // The last handler still counts itself while it closes, and the count drops to 0 only
    // afterwards.
    EXPECT_EQ(world.runningWhenClosed, 1);
    EXPECT_EQ(AndroidUriHandler::runningCount(), 0);
}

TEST(DesktopWidgets, AWidgetLinkStillRunsItsCommand)
{
    // On the desktop these two calls only have to complete without an exception.
    WidgetManager widgets;
    await(widgets.updateWidgets());
    await(widgets.handleWidgetUri("quorvel://complete_task?uuid=x"));

    QStringList went;
    XCallbackUrlManager manager { XCallbackUrlManager::Services {
        .navigatorReady = [] { return true; },
        .go = [&went](QString location) { went.append(location); },
        .updateWidgets = [&widgets]() { return widgets.updateWidgets(); },
        .waitStepMs = 1,
        .waitSteps = 20,
    } };
    // The isWidget parameter must not keep the link from opening its page.
    await(manager.handleAppUri("quorvel://open_dailyplan?isWidget=true"));
    EXPECT_EQ(went, QStringList { "/daily_plan" });
}

} // namespace
