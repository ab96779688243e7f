// The list-row factory's defaults and the placeholders of the object lists.
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_placeholders.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/slidable_list_item.h"
#include "support/row_actions.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

using namespace Qt::StringLiterals;

namespace {

// Builds list rows and placeholders and checks what tapping, editing, swipe options, deleting and
// the locale yield. For the tap tests a row from ListItemsFactory goes through Recorder::on, which
// gives it the recorder's handlers; tapTitle then clicks it, and the test waits until the
// recorder's lists have grown. Those handlers write through `this`, so a Recorder has to stay at
// its address and outlive their use. The placeholder test changes two environment variables and
// the locale for the whole process and puts them back before it ends.
struct Recorder
{
    Recorder()
    {
        handlers->location = [this](const QString &location) { locations.append(location); };
        handlers->editors = testing_support::everyEditor(
            [this](QWidget *, const EditorRequest &request) { editors.append(request); });
        handlers->taskCard = [this](QWidget *, std::optional<QDateTime> date, QString uuid) {
            cards.append({ date, uuid });
        };
    }
    // Makes the recorder what the row `widget` opens.
    QWidget *on(QWidget *widget)
    {
        testing_support::carryRowActions(widget, handlers);
        return widget;
    }
    std::shared_ptr<RowActionHandlers> handlers = std::make_shared<RowActionHandlers>();
    QStringList locations;
    QList<EditorRequest> editors;
    QList<std::pair<std::optional<QDateTime>, QString>> cards;
};

// The cast is unchecked, so the row must be one whose rowOf() gives a BaseListItem. The click's
// effect may come later, which is why callers wait for it.
void tapTitle(QWidget *row)
{
    auto *item = static_cast<BaseListItem *>(SlidableListItem::rowOf(row));
    // The row has no parent to size it, so it gets a width and its own hint height before the
    // click at (10, 10) needs a laid-out title area.
    row->resize(500, row->sizeHint().height());
    row->show();
    QTest::mouseClick(item->titleTapArea(), Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(ListItemsFactoryTest, ADoneOccurrenceOpensItsCardAndEditorAtItsCompletionDate)
{
    Recorder recorder;
    // A week apart, so a mix-up shows: the card and the editor's selectedDate must be the 13th,
    // while the editor's endDate stays the 20th.
    const QDateTime end(QDate(2026, 12, 20), QTime(9, 0));
    const QDateTime done(QDate(2026, 12, 13), QTime(9, 0));
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = u"t"_s;
    row->isRecurring = true;
    row->completed = true;
    row->endDate = end;
    row->completionDate = done;
    std::unique_ptr<QWidget> view(recorder.on(ListItemsFactory::task(row)));
    tapTitle(view.get());
    ASSERT_TRUE(waitUntil([&] { return !recorder.cards.isEmpty(); }));
    EXPECT_EQ(recorder.cards.first().first, done);
    EXPECT_EQ(recorder.cards.first().second, u"t"_s);

    // Called directly and checked on the next line without a wait, so the request must reach the
    // recorder within the call.
    static_cast<BaseListItem *>(SlidableListItem::rowOf(view.get()))->fields().onEdit(true, false);
    ASSERT_EQ(recorder.editors.size(), 1);
    EXPECT_EQ(recorder.editors[0].selectedDate, done);
    EXPECT_EQ(recorder.editors[0].endDate, end);
    EXPECT_TRUE(recorder.editors[0].showMemo);

    // The open row of the same task stands for its end date.
    row->completed = false;
    // completionDate is still the 13th here; only `completed` changed, so the flag decides between
    // the dates, not whether a completion date is set.
    EXPECT_EQ(ListItemsFactory::occurrenceDate(*row), end);
}

TEST(ListItemsFactoryTest, ATapOpensTheRouteOfTheObject)
{
    Recorder recorder;
    auto context = [](const char *uuid) {
        auto row = std::make_shared<ContextItemInfo>();
        row->uuid = QString::fromLatin1(uuid);
        return row;
    };
    auto project = std::make_shared<ProjectItemInfo>();
    // This uuid is expected at /vorn_box itself, just as the contexts "priority" and "no_context"
    // have paths of their own while "home" goes under /context/.
    project->uuid = u"vorn_box"_s;
    auto folder = std::make_shared<FolderItemInfo>();
    // The space shows that the id enters the location unescaped.
    folder->uuid = u"f 1"_s;
    std::vector<std::unique_ptr<QWidget>> views;
    views.emplace_back(recorder.on(ListItemsFactory::context(context("priority"), true)));
    views.emplace_back(recorder.on(ListItemsFactory::context(context("no_context"), true)));
    views.emplace_back(recorder.on(ListItemsFactory::context(context("home"), true)));
    views.emplace_back(recorder.on(ListItemsFactory::project(project)));
    views.emplace_back(recorder.on(ListItemsFactory::folder(folder)));
    for (const auto &view : views)
        tapTitle(view.get());
    // Waits for the five taps together; the comparison that follows also checks their order, which
    // is that of the views.
    ASSERT_TRUE(waitUntil([&] { return recorder.locations.size() == 5; }));
    EXPECT_EQ(recorder.locations,
              (QStringList { u"/priority_context"_s, u"/no_context"_s, u"/context/home"_s, u"/vorn_box"_s,
                             u"/folder/f 1"_s }));
}

TEST(ListItemsFactoryTest, SwipeActionsFollowTheRowsStateAndTheBuiltInObjects)
{
    using Actions = ListItemsFactory::SwipeActions;
    ObjectRowOptions all;
    all.onComplete = [] {};
    all.onSkip = [] {};
    all.onFavorite = [] {};
    TaskItemInfo skipped;
    skipped.isRecurring = true;
    skipped.isSkipped = true;
    // A skipped occurrence loses the first and third flags, which the recurring task below keeps
    // with the same options.
    EXPECT_EQ(ListItemsFactory::taskSwipeActions(skipped, all), (Actions { false, true, false, true, true }));
    TaskItemInfo recurring;
    recurring.isRecurring = true;
    EXPECT_EQ(ListItemsFactory::taskSwipeActions(recurring, all), (Actions { true, true, true, true, true }));

    ProjectItemInfo oneStep;
    oneStep.uuid = u"1_step_actions"_s;
    // With the same options this project keeps just the third flag, and the context "red" below
    // keeps the third and fifth.
    EXPECT_EQ(ListItemsFactory::projectSwipeActions(oneStep, all),
              (Actions { false, false, true, false, false }));
    ContextItemInfo red;
    red.uuid = u"red"_s;
    EXPECT_EQ(ListItemsFactory::contextSwipeActions(red, all), (Actions { false, false, true, false, true }));
    ObjectRowOptions none;
    none.useSlidableActions = false;
    // The recurring task had all five flags above; with sliding off it must equal a
    // value-initialised Actions.
    EXPECT_EQ(ListItemsFactory::taskSwipeActions(recurring, none), Actions {});
}

TEST(ListItemsFactoryTest, DeletingAsksFirstAndNamesAProjectWithChildren)
{
    int deletions = 0;
    auto project = std::make_shared<ProjectItemInfo>();
    project->title = u"Garden"_s;
    project->hasChild = true;
    QWidget context;
    // Must be set before the delete is awaited, as the await returns only once the dialog has been
    // answered. Button 0 confirms, as the count of 1 shows.
    MessageDialogTestSeam::answerNextWithButton(0);
    await(ListItemsFactory::confirmProjectDelete(&context, project, [&] { ++deletions; }));
    EXPECT_EQ(deletions, 1);
    const auto asked = *MessageDialogTestSeam::lastAnswered();
    EXPECT_EQ(asked.title, Localization::text(u"delete_project_title"_s));
    EXPECT_EQ(asked.message,
              Localization::text(u"delete_project_with_child_msg"_s, { { u"name"_s, u"Garden"_s } }));

    // Without a delete action, confirming does nothing.
    MessageDialogTestSeam::answerNextWithButton(0);
    // The delete action passed here is empty, so it must not be called; the message check shows
    // that the dialog is asked all the same.
    await(ListItemsFactory::confirmTaskDelete(&context, {}));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              Localization::text(u"delete_task_dialog_msg"_s));
    MessageDialogTestSeam::clear();
}

TEST(ListPlaceholdersTest, EachListHasItsTextsArticleAndIcon)
{
    using List = ListPlaceholders::List;
    const struct
    {
        List list;
        bool isToday;
        // Empty except for List::project, where "p1" and "1_step_actions" get different titles and
        // descriptions.
        const char *project;
        const char *title;
        const char *description;
        const char *article;
        // Whether there is an icon at all, not which one; priority alone has none.
        bool icon;
    } cases[] = {
        { List::dailyPlan, true, "", "daily_plan_title", "dp_today_placeholder", "planning_your_day", true },
        { List::dailyPlan, false, "", "daily_plan_title", "dp_other_day_placeholder", "planning_your_day",
          true },
        { List::favorites, true, "", "favorite_title", "favorites_placeholder", "favorites", true },
        { List::inbox, true, "", "vorn_box_title", "vorn_box_placeholder", "vorn-box", true },
        { List::contextTree, true, "", "contexts_title", "context_placeholder", "contexts", true },
        { List::noContext, true, "", "no_context_title", "context_placeholder", "contexts", true },
        { List::priority, true, "", "priority_title", "context_placeholder", "contexts", false },
        { List::folderTree, true, "", "folder_title", "folder_placeholder", "projects", true },
        { List::project, true, "p1", "project_title", "project_placeholder", "projects-how-to", true },
        { List::project, true, "1_step_actions", "one_step_actions", "one_step_actions_placeholder",
          "projects-how-to", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Both keys are traced because titles repeat: the two dailyPlan cases share one and are
        // told apart by the description.
        SCOPED_TRACE(c.description);
        const auto info = ListPlaceholders::infoFor(c.list, c.isToday, QString::fromLatin1(c.project));
        EXPECT_EQ(info.titleKey, QString::fromLatin1(c.title));
        EXPECT_EQ(info.descriptionKey, QString::fromLatin1(c.description));
        EXPECT_EQ(info.article, QString::fromLatin1(c.article));
        EXPECT_EQ(info.icon.has_value(), c.icon);
    }

    // One address ends in a slash and the other does not, yet both links below must have a single
    // slash before "method".
    qputenv("QV_HELP_SITE", "https://help.example.org/");
    qputenv("QV_HELP_SITE_RU", "https://help.example.ru");
    std::unique_ptr<ListPlaceholder> priority(ListPlaceholders::build(List::priority));
    EXPECT_FALSE(priority->hasIcon());
    EXPECT_EQ(priority->titleLabel()->text(), Localization::text(u"priority_title"_s));
    std::unique_ptr<ListPlaceholder> inbox(ListPlaceholders::build(List::inbox));
    EXPECT_EQ(inbox->link(), u"https://help.example.org/method/vorn-box/"_s);
    EXPECT_EQ(inbox->learnMoreButton()->title(), Localization::text(u"learn_more"_s));
    // The locale is set around the build only, and the link is read after it is back to "en", so
    // the link has to be fixed while building. The article's form differs too: "vorn_box" here,
    // "vorn-box" in English.
    Localization::setLocale(u"ru"_s);
    std::unique_ptr<ListPlaceholder> russianInbox(ListPlaceholders::build(List::inbox));
    Localization::setLocale(u"en"_s);
    EXPECT_EQ(russianInbox->link(), u"https://help.example.ru/method/vorn_box/"_s);
    qunsetenv("QV_HELP_SITE");
    qunsetenv("QV_HELP_SITE_RU");
}

} // namespace
