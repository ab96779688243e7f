/*
 * Runs the search bloc on a filled test database and checks the state it publishes, the statements
 * it executes, the sounds it plays and the widgets that show its rows. The bloc tests write their
 * rows first, create the bloc with makeBloc(), add events, and call settle() before reading the
 * state, because results arrive asynchronously. The sound player and the analytics registration
 * are shared by the whole process, so the fixture installs them in SetUp and takes them away in
 * TearDown. Two tests stand apart from the fixture and check the splitting of highlighted text and
 * the routes of the assembled program.
 */
#include "core/data/analytics/analytics_manager.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/sound/sound_effect.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/search/highlighted_text.h"
#include "features/search/search_bloc.h"
#include "features/search/search_body.h"
#include "features/search/search_filter_bar.h"
#include "features/search/search_row_menus.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"
#include "search_fixture.h"
#include "support/program_services.h"

#include <QtCore/QDir>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

namespace {

class SearchScreenTest : public SearchTest
{
protected:
    // The base fixture is set up first and torn down last; TearDown undoes the steps added here in
    // reverse order.
    void SetUp() override
    {
        SearchTest::SetUp();
        auto analytics = std::make_shared<AnalyticsManager>(
            settings, ServiceLocator::instance().get<SyncConfig>(), QString());
        analytics->setServices({});
        ServiceLocator::instance().registerSingleton<AnalyticsManager>(analytics);
        // Paths are recorded instead of played. The lambda holds this fixture's address, so it has
        // to be replaced before the fixture is destroyed.
        SoundEffect::setPlayer([this](const QString &path) { played.append(path); });
    }
    void TearDown() override
    {
        SoundEffect::setPlayer({});
        // A test that did not call makeBloc() leaves the pointer null. Otherwise the bloc gets
        // time to finish its events before it is deleted, and it goes before the base fixture
        // takes down what it reads from.
        if (bloc) {
            testing_support::waitUntil([&] { return !bloc->isBusy(); });
            delete bloc;
        }
        ServiceLocator::instance().unregister<AnalyticsManager>();
        SearchTest::TearDown();
    }
    // The fixture owns the result and deletes it in TearDown, so call this once per test: a second
    // call would overwrite the pointer to the first bloc. The reads go through the same source
    // that statements() counts, which is what lets a test prove that no read took place.
    SearchBloc *makeBloc()
    {
        bloc = new SearchBloc({ .reads = std::make_shared<DataSourceSearchReads>(source),
                                .changes = changes,
                                .rows = ObjectListWiring::rows(),
                                .actions = ObjectStatusWiring::listActions(),
                                .routeVisibility = visibility.get() });
        return bloc;
    }
    // A fatal assertion inside a helper leaves the helper but not the test that called it. After a
    // timeout the test is marked as failed and still runs its remaining lines.
    void settle()
    {
        ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc->isBusy(); }));
    }
    // This is a running total, so a test takes one reading before and one after the step it
    // measures.
    quint64 statements() const { return source->executor().statementCount(); }

    SearchBloc *bloc = nullptr;
    QStringList played;
};

// The order of the rows is kept, so comparing the result with a list also checks the sorting.
QStringList uuidsOf(const QList<ListItemRef> &items)
{
    QStringList result;
    for (const ListItemRef &row : items)
        result.append(row->uuid);
    return result;
}

} // namespace

TEST(HighlightedTextTest, SplitsAtEveryHitAndEscapesUserText)
{
    using Span = HighlightedText::Span;
    // Neighbouring hits stay separate: "Banana" gives B, an, an, a, and the two hits are not
    // joined into "anan". Text between and after hits is returned too, so the spans put together
    // give the whole input.
    EXPECT_EQ(HighlightedText::spans(QStringLiteral("Banana"), QStringLiteral("an")),
              (QList<Span> { { "B", false }, { "an", true }, { "an", true }, { "a", false } }));
    // Matching ignores case, but the span keeps the letters of the text: "an" finds "AN" and
    // returns "AN".
    EXPECT_EQ(HighlightedText::spans(QStringLiteral("ANa"), QStringLiteral("an")),
              (QList<Span> { { "AN", true }, { "a", false } }));
    // The query is itself markup here. It has to be found in the raw text and escaped afterwards;
    // if the text were escaped first, "<b>" would no longer occur in it and nothing would be
    // highlighted.
    const QString html = HighlightedText::html(QStringLiteral("<b>x</b>"), QStringLiteral("<b>"));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;</span>x&lt;/b&gt;")));
    HighlightedText label(QStringLiteral("<b>x</b>"), QStringLiteral("x"), 15, QFont::DemiBold, Qt::black);
    // Parsing the label's rich text back must return the characters the user typed, which shows
    // that neither the tags in the title nor the added highlighting change what is read.
    QTextDocument document;
    document.setHtml(label.text());
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<b>x</b>"));
}

TEST_F(SearchScreenTest, StaleTextsAreDroppedAndTheLastOneIsShown)
{
    task(QStringLiteral("apple"));
    task(QStringLiteral("apricot"));
    makeBloc()->add(SearchRequestDataEvent {});
    bloc->add(SearchFilterChangedEvent { SearchFilter::tasks });
    settle();
    int published = 0;
    QList<std::optional<QString>> texts;
    // The listener is attached after the first load has settled, so it sees the effects of the
    // typed texts alone. Loading states count as published but add nothing to texts.
    bloc->listen(bloc, [&](const SearchState &state) {
        ++published;
        if (!state.isLoading)
            texts.append(state.searchText);
    });
    for (const char *text : { "a", "ap", "apr", "apri" })
        bloc->add(SearchTextChangedEvent { QString::fromLatin1(text) });
    settle();
    // "a" was running when the others came; "ap" and "apr" never ran.
    EXPECT_EQ(texts, (QList<std::optional<QString>> { QStringLiteral("apri") }));
    EXPECT_EQ(uuidsOf(bloc->state().items), QStringList { "apricot" });
    // A loading state and a result for each of the four texts would make eight.
    EXPECT_LE(published, 3);

    // Clearing the field is stored as no text at all, not as an empty string, and brings back both
    // tasks of the chosen filter.
    bloc->add(SearchTextChangedEvent { QString() });
    settle();
    EXPECT_EQ(bloc->state().searchText, std::nullopt);
    EXPECT_EQ(uuidsOf(bloc->state().items), (QStringList { "apple", "apricot" }));
}

TEST_F(SearchScreenTest, HiddenChangesCauseNoReadsAndOneReloadOnReturn)
{
    RouteVisibilityService &routes = *visibility;
    routes.routeChanged(QStringLiteral("/search"));
    makeBloc()->add(SearchRequestDataEvent {});
    bloc->add(SearchFilterChangedEvent { SearchFilter::tasks });
    settle();
    routes.routeChanged(QStringLiteral("/daily_plan"));
    task(QStringLiteral("added while hidden"));
    // Read after the new task has been written, so that its insertion cannot be mistaken for a
    // read by the hidden screen.
    const quint64 before = statements();
    for (int i = 0; i < 3; ++i)
        changes->notify(DataChange(QVObjectType::task));
    settle();
    EXPECT_EQ(statements(), before);
    EXPECT_FALSE(uuidsOf(bloc->state().items).contains(QStringLiteral("added while hidden")));

    // This counts published states. One state after three missed notifications means that they
    // were merged into a single reload, and that the reload did not publish a loading state of its
    // own.
    int reloads = 0;
    bloc->listen(bloc, [&](const SearchState &) { ++reloads; });
    routes.routeChanged(QStringLiteral("/search"));
    settle();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(uuidsOf(bloc->state().items).contains(QStringLiteral("added while hidden")));
}

TEST_F(SearchScreenTest, CompletingFromTheListSoundsAndReloads)
{
    task(QStringLiteral("to finish"));
    // With completed tasks shown, the finished task stays in the results, which the checks after
    // the toggle depend on.
    testing_support::await(settings->setValue(AppSettingKeys::showCompletedTasks, true));
    testing_support::await(settings->setValue(AppSettingKeys::actionSoundsEnabled, true));
    makeBloc()->add(SearchRequestDataEvent {});
    bloc->add(SearchTextChangedEvent { QStringLiteral("finish") });
    settle();
    ASSERT_EQ(bloc->state().items.size(), 1);
    const ListItemRef row = bloc->state().items.first();
    bloc->add(SearchToggleCompletionEvent { row, std::nullopt });
    settle();
    EXPECT_EQ(played, QStringList { "assets/sounds/done.wav" });
    EXPECT_EQ(scalar(QStringLiteral("SELECT state FROM Task WHERE uuid = 'to finish'")).toInt(), 2);
    ASSERT_EQ(bloc->state().items.size(), 1);
    EXPECT_NE(bloc->state().items.first(), row); // the broadcast reloaded the rows
}

TEST_F(SearchScreenTest, ScreenShowsHighlightsAndFiltersAndMenusFollowTheRules)
{
    object(QStringLiteral("Folder"), QStringLiteral("Banana folder"), memo(QStringLiteral("yellow bananas")));
    object(QStringLiteral("Project"), QStringLiteral("Banana bread"));
    task(QStringLiteral("Buy bananas"), memo(QStringLiteral("At the <b>market</b>, the ripe ones")));
    task(QStringLiteral("<b>banana</b> markup"));
    makeBloc()->add(SearchRequestDataEvent {});
    bloc->add(SearchTextChangedEvent { QStringLiteral("an") });
    settle();

    // The body works on the fixture's bloc and is a local, so it is gone before TearDown deletes
    // that bloc.
    SearchBody body(bloc);
    body.resize(760, 560);
    body.show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return body.findChildren<HighlightedText *>().size() >= 3; }));
    QTest::qWait(300);
    // The picture is saved for people to look at; the check is that it could be written, not what
    // it shows.
    EXPECT_TRUE(body.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("search_highlights.png"))));

    QTest::mouseClick(body.filterBar()->button(SearchFilter::tasks), Qt::LeftButton);
    settle();
    EXPECT_EQ(bloc->state().filter, SearchFilter::tasks);
    QStringList shown = uuidsOf(bloc->state().items);
    // Sorting takes the order of the results out of the comparison; "<" comes before "B".
    shown.sort();
    EXPECT_EQ(shown, (QStringList { "<b>banana</b> markup", "Buy bananas" }));
    // The searched piece stops at the first b on purpose. In "<b>banana</b> markup" the query "an"
    // starts a highlighted span right after it, so a longer piece such as "&lt;b&gt;banana" would
    // be broken up by the span's tags.
    const auto hasLiteralTitle = [&] {
        for (HighlightedText *label : body.findChildren<HighlightedText *>())
            if (label->text().contains(QStringLiteral("&lt;b&gt;b")))
                return true;
        return false;
    };
    EXPECT_TRUE(testing_support::waitUntil(hasLiteralTitle));

    // Menus: a built-in folder cannot be copied; a task is deleted without a question.
    FolderItemInfo work;
    work.uuid = QStringLiteral("work");
    // Menu entries are checked by position, here and for the task below, so an entry inserted into
    // a menu shifts these indexes.
    const auto folderMenu = SearchRowMenus::folderMenu(work, { [] {}, [] {}, [] {} });
    EXPECT_FALSE(folderMenu[2].enabled);
    EXPECT_TRUE(folderMenu[4].enabled);
    TaskItemInfo cancelled;
    cancelled.cancelled = true;
    cancelled.isRecurring = true;
    bool removed = false;
    SearchRowMenus::TaskActions actions;
    actions.toggleCompletion = actions.toggleFavorite = actions.toggleRepetitionSkipped = [] {};
    actions.remove = [&] { removed = true; };
    const auto taskMenu = SearchRowMenus::taskMenu(cancelled, actions);
    EXPECT_FALSE(taskMenu[0].enabled); // completion
    EXPECT_TRUE(taskMenu[1].enabled); // skip
    EXPECT_FALSE(taskMenu[4].enabled); // favourite
    taskMenu.last().action();
    EXPECT_TRUE(removed);
}

TEST(SearchRoutesTest, TheApplicationInstallsTheScreens)
{
    // The routes come from the program's own services, built on a separate locator. The test
    // registers no screen itself, so a name without a screen means that the program does not
    // install it.
    ServiceLocator locator;
    const testing_support::ProgramServices program(locator);
    const std::shared_ptr<FeatureContext> features = program.features();
    for (const char *name : { "search", "trash_bin", "activities" })
        EXPECT_TRUE(bool(features->routes().screenOf(QString::fromLatin1(name)))) << name;
}
