/*
 * Drives the main tab and the checklist tab of the task editor with simulated taps and keys, then
 * compares what they report and what they show. The main tab's tests share a fixture that builds
 * the tab on temporary settings, replaces the date and project pickers with recording ones, and
 * writes the signals down as short texts. The tab reports a change but does not store it in its
 * model, so a test plays the state holder and passes the next model to setModel itself. The
 * checklist test stands apart from the fixture and builds its own window, state and event list.
 */
#include "core/common/clock.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/desktop/time_editor_box.h"
#include "features/edit/checklist/checklist_tab_view_content.h"
#include "features/edit/checklist/i_checklists_state.h"
#include "features/edit/checklist/mutable_checklists_container.h"
#include "features/edit/task/task_checklists_tab_view.h"
#include "features/edit/task/task_main_tab_view.h"
#include "features/edit/task/time_display_item.h"
#include "features/edit/task/type_selector.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/switch_row.h"
#include "task_editor_views_fixture.h"

using namespace task_editor_views;
using testing_support::await;
using testing_support::waitUntil;

namespace {

// Both times differ from the default start time of 08:00 stored in SetUp, so a row that shows the
// default can't be mistaken for one that shows the task's own time.
const QDateTime start10(QDate(2024, 3, 10), QTime(9, 15));
const QDateTime end10(QDate(2024, 3, 10), QTime(18, 40));

// Builds a rule from its type and an optional period and leaves the other settings empty. The type
// is written twice, as a name in the settings and as the enum value, and both come from the same
// argument so that they can't disagree.
RepetitionEditorModel repeating(RepetitionType type, std::optional<QString> period = std::nullopt)
{
    return { RepetitionSettings { enumName(type), period, std::nullopt, std::nullopt, std::nullopt }, type };
}

// Each test gets a new instance, so the recorded lists start empty and the settings start from a
// folder of their own. Tests call makeTab first, as the tab pointer is null until then.
class TaskMainTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Localization::setLocale(QStringLiteral("en"));
        await(settings->init());
        // The settings have to be initialised before this write. The date part, 2020-01-01,
        // matches no date used in the tests, so an expected start such as 2024-06-01 08:00 shows
        // that only the time of day is taken from here. If the write fails, the test body is not
        // run.
        ASSERT_TRUE(await(
            settings->setValue(AppSettingKeys::defaultStartTime, QDateTime(QDate(2020, 1, 1), QTime(8, 0)))));
    }
    // The fixed clock is global and would otherwise carry over into later tests. This runs even
    // when an ASSERT has ended the test early.
    void TearDown() override { Clock::reset(); }

    // Puts a tab with the given model into the test window and connects the recorders before any
    // input is sent, so no report caused by a test's taps or keys is missed. An empty model stands
    // for a new task.
    TaskMainTabView *makeTab(TaskMainTabModel model, const QString &title = QString())
    {
        TaskMainTabDependencies services { .pickers = pickers.pickers,
                                           .settings = settings,
                                           .deviceSettings = deviceSettings };
        // Stands in for the project picker: it notes what was asked for and answers at once with
        // whatever nextProject holds at that moment. An empty nextProject plays a picker that was
        // closed without a choice.
        services.pickObject =
            [this](QWidget *, SelectionType type,
                   ObjectSelectionOptions options) -> QCoro::Task<std::optional<SelectionListItem>> {
            pickedKinds.append(type);
            pickedSelections.append(options.selectedObjectUuids);
            const std::optional<SelectionListItem> answer = nextProject;
            // The answer goes in as a parameter and not as a capture. A coroutine keeps its
            // parameters in its own frame, while captures stay in the lambda object, which is gone
            // as soon as this statement ends.
            return
                [](std::optional<SelectionListItem> value) -> QCoro::Task<std::optional<SelectionListItem>> {
                    co_return value;
                }(answer);
        };
        tab = window.add(new TaskMainTabView(title, QStringLiteral("notes"), std::move(model), services));
        QObject::connect(tab, &TaskMainTabView::startDateChanged, tab,
                         [this](const std::optional<QDateTime> &d) {
                             // An emptied date is written as "none", so a test can tell a report
                             // of no date from no report at all. A date looks like "start
                             // 2024-03-10T09:15:00".
                             events.append(QStringLiteral("start ") +
                                           (d ? d->toString(Qt::ISODate) : QStringLiteral("none")));
                         });
        QObject::connect(tab, &TaskMainTabView::endDateChanged, tab,
                         [this](const std::optional<QDateTime> &d) {
                             events.append(QStringLiteral("end ") +
                                           (d ? d->toString(Qt::ISODate) : QStringLiteral("none")));
                         });
        QObject::connect(
            tab, &TaskMainTabView::parentChanged, tab, [this](const std::optional<SelectionListItem> &item) {
                events.append(QStringLiteral("parent ") + (item ? item->uuid : QStringLiteral("none")));
            });
        // The flag is written as a number: "active 1" or "active 0".
        QObject::connect(tab, &TaskMainTabView::statusChanged, tab,
                         [this](bool active) { events.append(QStringLiteral("active %1").arg(active)); });
        // Titles have a list of their own, because every typed character reports one and would
        // otherwise get in the way of the exact comparisons of events.
        QObject::connect(tab, &TaskMainTabView::titleChanged, tab,
                         [this](const QString &text) { titles.append(text); });
        return tab;
    }
    // Uses the same device settings as the tab, so expected texts follow the same date pattern as
    // the rows.
    ListDatesFormatter datesFormatter() const { return ListDatesFormatter(*deviceSettings); }

    std::shared_ptr<FixedDeviceSettings> deviceSettings = std::make_shared<FixedDeviceSettings>();
    TestWindow window { QSize(700, 900) };
    testing_support::TempFolder folder;
    // Has to come after the folder: members are initialised in the order of declaration, and this
    // one reads the folder's path.
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    RecordingPickers pickers;
    std::optional<SelectionListItem> nextProject;
    QList<SelectionType> pickedKinds;
    QList<QStringList> pickedSelections;
    TaskMainTabView *tab = nullptr;
    QStringList events;
    QStringList titles;
};

TEST_F(TaskMainTabTest, ANewTaskPicksItsStartFromTodayAtTheDefaultTimeAndMayLeaveItEmpty)
{
    // The time of day, 10:11, is there to be ignored: the day should come from the clock and the
    // time from the settings, which makes 2024-06-01 08:00 below.
    Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(10, 11, 0)));
    makeTab({});
    EXPECT_EQ(tab->datesShape(), TaskMainTabView::DatesShape::a);
    EXPECT_TRUE(tab->startDateRow()->showsPlus());
    EXPECT_TRUE(tab->endDateRow()->showsPlus());
    click(tab->startDateRow()->tapArea());
    ASSERT_TRUE(waitUntil([&] { return pickers.openings.size() == 1; }));
    // A reference into the list. The next opening appends to that list and may move its elements,
    // so this must not be used after the second tap.
    const RecordingPickers::Opening &opening = pickers.openings.first();
    EXPECT_EQ(opening.date, QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    EXPECT_TRUE(opening.options.showTimeSelector);
    EXPECT_TRUE(opening.options.showQuickDateButtons);
    EXPECT_TRUE(opening.options.showNoDateButton);
    // Answers the dialog with "no date". The choice is reported although the row was empty before,
    // and the row still shows its plus afterwards.
    EXPECT_TRUE(opening.onSelected(std::nullopt));
    EXPECT_EQ(events, QStringList { QStringLiteral("start none") });
    EXPECT_TRUE(tab->startDateRow()->showsPlus());

    // A stored end date: the empty start row starts on its day; a chosen date-time is reported.
    tab->setModel({ .endDate = end10 });
    EXPECT_EQ(tab->endDateRow()->value(),
              translate(QStringLiteral("date_time_format"),
                        { { QStringLiteral("date"), datesFormatter().formatDate(end10, false) },
                          { QStringLiteral("time"), datesFormatter().formatTime(end10) } }));
    click(tab->startDateRow()->tapArea());
    ASSERT_TRUE(waitUntil([&] { return pickers.openings.size() == 2; }));
    // The day comes from the end date and the time from the settings: 10 March at 08:00, neither
    // the clock's 1 June nor the end's 18:40.
    EXPECT_EQ(pickers.openings[1].date, QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
    pickers.openings[1].onSelected(start10);
    EXPECT_EQ(events.last(), QStringLiteral("start 2024-03-10T09:15:00"));
}

TEST_F(TaskMainTabTest, TheDatesChangeShapeOnlyWithTheKindAndTimeEditorsKeepTheirValues)
{
    makeTab({ .startDate = start10, .endDate = end10 });
    ASSERT_EQ(tab->datesShape(), TaskMainTabView::DatesShape::a);

    // None -> daily: the first-occurrence row and two time rows; the section grows over 300 ms.
    QWidget *dates = tab->datesSection();
    // Taken before the change, as the old height is where the growth starts from.
    const int shapeAHeight = dates->height();
    tab->setModel({ .startDate = start10,
                    .endDate = end10,
                    .repetition = repeating(RepetitionType::daily, QStringLiteral("1")) });
    ASSERT_EQ(tab->datesShape(), TaskMainTabView::DatesShape::b);
    // Straight after the change the section is still held at its old height. The end of the growth
    // shows when that limit is lifted to QWIDGETSIZE_MAX, which the next line waits for, up to a
    // second.
    EXPECT_EQ(dates->maximumHeight(), shapeAHeight);
    ASSERT_TRUE(waitUntil([&] { return dates->maximumHeight() == QWIDGETSIZE_MAX; }, 1000));
    // Lets the layout act on the lifted limit before the height is read.
    QCoreApplication::processEvents();
    EXPECT_GT(dates->height(), shapeAHeight);
    EXPECT_EQ(tab->firstOccurrenceRow()->value(), datesFormatter().formatDate(end10, false));
    TimeDisplayItem *startTime = tab->startTimeRow();
    EXPECT_EQ(startTime->editor()->time().time(), QTime(9, 15));
    EXPECT_EQ(startTime->label(), tr("start_at"));
    EXPECT_EQ(tab->endTimeRow()->label(), tr("finish_before"));

    // Typing an hour reports the row's date with the new hour.
    TimeEditorBox *hour = startTime->editor()->hourBox();
    // Two keys make the hour 11, while the day and the 15 minutes stay as they were. Only the last
    // event is compared, since the first key may already have reported an hour of its own.
    hour->setFocus();
    QTest::keyClick(hour, Qt::Key_1);
    QTest::keyClick(hour, Qt::Key_1);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), QStringLiteral("start 2024-03-10T11:15:00"));

    // Daily -> weekly rebuilds the rows in the same shape.
    events.clear();
    // The model still holds 09:15, because the typed 11 was only reported and never passed back.
    // That is why the single key 7 below gives 07:15. The events were cleared first, so the check
    // that follows can't be met by an old report.
    tab->setModel({ .startDate = start10,
                    .endDate = end10,
                    .repetition = repeating(RepetitionType::weekly, QStringLiteral("1")) });
    EXPECT_EQ(tab->datesShape(), TaskMainTabView::DatesShape::b);
    // The earlier pointer serves only for this comparison of addresses and is replaced right after
    // it, as the old row is no longer the one in use.
    EXPECT_NE(tab->startTimeRow(), startTime);
    startTime = tab->startTimeRow();
    TimeDisplayItem *endTime = tab->endTimeRow();
    QTest::keyClick(startTime->editor()->hourBox(), Qt::Key_7);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), QStringLiteral("start 2024-03-10T07:15:00"));

    // Period 2 (same kind): the rows stay and show the state's times, the typed one included.
    RepetitionEditorModel everyTwo = repeating(RepetitionType::weekly, QStringLiteral("2"));
    const QDateTime typedStart(QDate(2024, 3, 10), QTime(7, 15));
    // Plays the state holder: the typed 07:15 comes back as the new start, together with a period
    // that changed from 1 to 2.
    tab->setModel({ .startDate = typedStart, .endDate = end10, .repetition = everyTwo });
    EXPECT_EQ(tab->startTimeRow(), startTime);
    EXPECT_EQ(tab->startTimeRow()->editor()->time().time(), QTime(7, 15));
    // A time the state holder moved on the same day shows in the same editor.
    DTimeEditor *sameStart = startTime->editor();
    tab->setModel({ .startDate = QDateTime(QDate(2024, 3, 10), QTime(6, 40)),
                    .endDate = end10,
                    .repetition = everyTwo });
    // Same day, so the editor object is kept and only its boxes change. The hour shows as "6",
    // without a leading zero.
    EXPECT_EQ(startTime->editor(), sameStart);
    EXPECT_EQ(startTime->editor()->hourBox()->text(), QStringLiteral("6"));
    EXPECT_EQ(startTime->editor()->minuteBox()->text(), QStringLiteral("40"));

    // A new end day replaces the end-time editor, which shows the new date's time.
    const QDateTime end12(QDate(2024, 3, 12), QTime(17, 5));
    DTimeEditor *oldEnd = endTime->editor();
    tab->setModel({ .startDate = start10, .endDate = end12, .repetition = everyTwo });
    // The day is part of the value the editor holds, as the next check shows by comparing the full
    // date-time, 12 March 17:05. A change of day therefore brings a new editor, unlike the change
    // of time above.
    EXPECT_NE(tab->endTimeRow()->editor(), oldEnd);
    EXPECT_EQ(tab->endTimeRow()->editor()->time(), end12);
    // The start is still 10 March here, so this shows that the first-occurrence row follows the
    // end date and not the start.
    EXPECT_EQ(tab->firstOccurrenceRow()->value(), datesFormatter().formatDate(end12, false));

    // Monthly: back to the two date-time rows, whose pickers offer no "no date".
    tab->setModel({ .startDate = start10,
                    .endDate = end12,
                    .repetition = repeating(RepetitionType::monthly, QStringLiteral("1")) });
    ASSERT_EQ(tab->datesShape(), TaskMainTabView::DatesShape::a);
    click(tab->endDateRow()->tapArea());
    // This is the first picker of the whole test: typing in the time rows opened none.
    ASSERT_TRUE(waitUntil([&] { return pickers.openings.size() == 1; }));
    EXPECT_FALSE(pickers.openings.first().options.showNoDateButton);
    EXPECT_EQ(pickers.openings.first().date, end12);
}

TEST_F(TaskMainTabTest, TheFirstOccurrenceOfAMonthEndRuleOffersOnlyTheLastDays)
{
    // 31 January is itself the last day of its month, so the stored date fits the rule.
    const QDateTime end(QDate(2024, 1, 31), QTime(18, 0));
    makeTab({ .startDate = QDateTime(QDate(2024, 1, 31), QTime(9, 0)),
              .endDate = end,
              .repetition = repeating(RepetitionType::lastDayOfMonth) });
    ASSERT_EQ(tab->datesShape(), TaskMainTabView::DatesShape::b);
    click(tab->firstOccurrenceRow()->tapArea());
    ASSERT_EQ(pickers.openings.size(), 1);
    const DateTimeDialogOptions &options = pickers.openings.first().options;
    EXPECT_FALSE(options.showTimeSelector);
    EXPECT_FALSE(options.showNoDateButton);
    EXPECT_TRUE(options.showQuickDateButtons);
    // Has to stop the test if it fails, because the loop below calls the predicate.
    ASSERT_TRUE(options.enabledDayPredicate);
    QList<int> offered;
    // Walks through two whole years, one common and one leap, so that February is asked about with
    // both of its lengths.
    for (QDate day(2023, 1, 1); day.year() < 2025; day = day.addDays(1))
        if (options.enabledDayPredicate(QDateTime(day, QTime(0, 0))))
            offered.append(day.day());
    // Two years have 24 month ends. The count and the set of days need each other: the set 28 to
    // 31 alone would also be met by a rule that offers too many days, and the count alone by 24
    // wrong ones.
    EXPECT_EQ(offered.size(), 24);
    EXPECT_EQ(QSet<int>(offered.begin(), offered.end()), (QSet<int> { 28, 29, 30, 31 }));
    // The leap day of 2024 is chosen, and the report is an "end" event: the first occurrence is
    // kept as the task's end date.
    pickers.openings.first().onSelected(QDateTime(QDate(2024, 2, 29), QTime(18, 0)));
    EXPECT_EQ(events, QStringList { QStringLiteral("end 2024-02-29T18:00:00") });

    // A daily rule's first occurrence may be any day.
    tab->setModel({ .startDate = start10,
                    .endDate = end10,
                    .repetition = repeating(RepetitionType::daily, QStringLiteral("1")) });
    // This opening is read by its index from here on, since the options reference above points
    // into the list that this tap adds to.
    click(tab->firstOccurrenceRow()->tapArea());
    ASSERT_EQ(pickers.openings.size(), 2);
    EXPECT_FALSE(pickers.openings[1].options.enabledDayPredicate);
}

TEST_F(TaskMainTabTest, TitleProjectAndStatusRowsReportTheUsersChanges)
{
    makeTab({}, QStringLiteral("Plan"));
    EXPECT_EQ(tab->titleEditor()->text(), QStringLiteral("Plan"));
    // The project placeholder; a pick is reported, a closed picker reports nothing.
    EXPECT_EQ(tab->projectRow()->value(), tr("project_title"));
    // nextProject is still empty, so this tap plays the closed picker. The answer for the second
    // tap is set only after this one has been dealt with.
    click(tab->projectRow()->tapArea());
    nextProject = SelectionListItem { .uuid = QStringLiteral("p1"),
                                      .icon = QChar(0xE842),
                                      .title = QStringLiteral("Home") };
    click(tab->projectRow()->tapArea());
    ASSERT_TRUE(waitUntil([&] { return pickedKinds.size() == 2; }));
    EXPECT_EQ(pickedKinds.first(), SelectionType::project);
    // With no project chosen the picker gets a list with one empty uuid, not an empty list.
    EXPECT_EQ(pickedSelections.first(), QStringList { QString() });
    tab->setModel({ .parentProject = nextProject });
    EXPECT_EQ(tab->projectRow()->value(), QStringLiteral("Home"));

    // The status switch flips itself and reports the new value.
    EXPECT_EQ(tab->statusSwitcher()->title(), tr("task_status_active_title"));
    // No model is passed between the tap and the check of the title, so the new title comes from
    // the switch itself.
    click(tab->statusSwitcher()->tapArea());
    EXPECT_EQ(tab->statusSwitcher()->title(), tr("task_status_complete_title"));
    // The whole list is compared, which also proves that the closed picker added no "parent none".
    EXPECT_EQ(events, (QStringList { QStringLiteral("parent p1"), QStringLiteral("active 0") }));

    // The title keeps what is typed, stops at 500 characters, and a later state does not overwrite it.
    RoundedTextField *field = tab->titleField();
    field->setFocus();
    // The added character has to land after "Plan", wherever the cursor was when the field got the
    // focus.
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral("!"));
    EXPECT_EQ(titles.last(), QStringLiteral("Plan!"));
    // With everything selected, the first typed x replaces "Plan!". Of the 520 characters typed,
    // 500 are kept and the last 20 are refused.
    field->selectAll();
    QTest::keyClicks(field, QString(520, QLatin1Char('x')));
    EXPECT_EQ(field->text().size(), 500);
    tab->setModel({});
    EXPECT_EQ(field->text().size(), 500);
}

// A checklist state for the tab.
struct ChecklistState : IChecklistsState
{
    QList<ChecklistItemData> items;
    std::optional<ChecklistItemData> pending;
    QStringList order;
    const QList<ChecklistItemData> &checklists() const override { return items; }
    const std::optional<ChecklistItemData> &editChecklist() const override { return pending; }
    const QStringList &checklistSortOrder() const override { return order; }
};

// Goes from typing a new item to acting on existing ones. The tab reports which item is meant but
// gets its rows only from setState, so the list is supplied between the two halves.
TEST(TaskChecklistsTabTest, ReportsTypingAddingAndTheItemActions)
{
    Localization::setLocale(QStringLiteral("en"));
    TestWindow window(QSize(700, 600));
    auto *tab = window.add(new TaskChecklistsTabView);
    QStringList events;
    QObject::connect(tab, &TaskChecklistsTabView::checklistTitleChanged, tab,
                     [&](const QString &title) { events.append(QStringLiteral("title ") + title); });
    QObject::connect(tab, &TaskChecklistsTabView::addChecklist, tab,
                     [&] { events.append(QStringLiteral("add")); });
    QObject::connect(tab, &TaskChecklistsTabView::deleteChecklist, tab, [&](const ChecklistItemData &item) {
        events.append(QStringLiteral("delete ") + item.uuid);
    });
    QObject::connect(tab, &TaskChecklistsTabView::toggleChecklist, tab,
                     [&](const ChecklistItemData &item, bool on) {
                         events.append(QStringLiteral("toggle %1 %2").arg(item.uuid).arg(on));
                     });
    tab->field()->setFocus();
    QTest::keyClicks(tab->field(), QStringLiteral("ab"));
    // Return with Shift adds the item. The add is waited for before the events are compared,
    // because the emptied field reports once more after it.
    QTest::keyClick(tab->field(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(testing_support::settle());
    // Adding empties the field, which reports the empty title.
    EXPECT_EQ(events,
              (QStringList { QStringLiteral("title a"), QStringLiteral("title ab"), QStringLiteral("add"),
                             QStringLiteral("title ") }));

    ChecklistState state;
    state.items = {
        ChecklistItemData(QString(), QStringLiteral("Milk"), false, std::nullopt, QStringLiteral("c1")),
        ChecklistItemData(QString(), QStringLiteral("Bread"), true, std::nullopt, QStringLiteral("c2"))
    };
    tab->setState(state);
    // Lets the layout place the content before its position is compared with the inset.
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->content()->container()->items().size(), 2);
    EXPECT_EQ(tab->content()->geometry().top(), TaskChecklistsTabView::topInset);
    shoot(tab, QStringLiteral("task_editor_checklist_tab.png"));

    // The rows' delete glyph and tick box report the item they belong to.
    events.clear();
    QList<ChecklistItemRow *> rows;
    // Looks the rows up again on every try and keeps the last result, so the list is complete once
    // two rows exist.
    ASSERT_TRUE(waitUntil([&] { return (rows = tab->findChildren<ChecklistItemRow *>()).size() == 2; }));
    // findChildren follows the object tree, which need not match the screen. Sorting by height on
    // the screen makes rows[0] the upper row, Milk, and rows[1] Bread.
    std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    });
    // Activates the glyph directly, with no mouse position involved. The cast is unchecked and
    // relies on the button and the tick box being tap areas.
    static_cast<TapArea *>(rows[0]->deleteButton())->activate();
    static_cast<TapArea *>(rows[1]->checkBox())->activate();
    ASSERT_TRUE(testing_support::settle());
    // Bread was ticked, so its tap reports 0: the signal carries the new value and not the old
    // one.
    EXPECT_EQ(events, (QStringList { QStringLiteral("delete c1"), QStringLiteral("toggle c2 0") }));
}

} // namespace
