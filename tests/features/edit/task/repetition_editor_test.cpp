/*
 * Runs a RepetitionEditor inside a test window and checks it from the outside with GoogleTest and
 * Qt's input simulation. The fixture connects the editor's signals to handlers that append short
 * strings to one list, so a test can compare both what was reported and in which order. A test
 * first sets a model, lets pending Qt events run where visibility or geometry matters, then clicks
 * or presses keys and reads the rows, texts and event list. The user's input is only reported: the
 * displayed rule changes when the test sets another model.
 */
#include "features/edit/task/deadline_date_view.h"
#include "features/edit/task/period_editor.h"
#include "features/edit/task/repetition_counter.h"
#include "features/edit/task/repetition_editor.h"
#include "features/edit/task/type_selection_dialog.h"
#include "features/edit/task/type_selector.h"
#include "features/edit/task/weekday_selector.h"
#include "task_editor_views_fixture.h"

using namespace task_editor_views;
using testing_support::waitUntil;

namespace {

class RepetitionEditorTest : public ::testing::Test
{
protected:
    // The locale comes first because later checks compare English weekday names. Passing the
    // editor as the context object of each connection ends that connection when the editor is
    // destroyed.
    void SetUp() override
    {
        Localization::setLocale(QStringLiteral("en"));
        editor = window.add(new RepetitionEditor);
        editor->setPickers(pickers.pickers);
        QObject::connect(editor, &RepetitionEditor::repetitionTypeChanged, editor,
                         [this](std::optional<RepetitionType> type) { events.append(typeName(type)); });
        QObject::connect(editor, &RepetitionEditor::repetitionWeekdayAdded, editor,
                         [this](int day) { events.append(QStringLiteral("added %1").arg(day)); });
        QObject::connect(editor, &RepetitionEditor::repetitionWeekdayRemoved, editor,
                         [this](int day) { events.append(QStringLiteral("removed %1").arg(day)); });
        QObject::connect(editor, &RepetitionEditor::repetitionPeriodIncremented, editor,
                         [this] { events.append(QStringLiteral("period+")); });
        QObject::connect(editor, &RepetitionEditor::repetitionPeriodDecremented, editor,
                         [this] { events.append(QStringLiteral("period-")); });
        QObject::connect(editor, &RepetitionEditor::repetitionCountIncremented, editor,
                         [this] { events.append(QStringLiteral("count+")); });
        QObject::connect(editor, &RepetitionEditor::repetitionCountDecremented, editor,
                         [this] { events.append(QStringLiteral("count-")); });
        // The ISO format makes the date comparable as plain text: midnight on 31 July 2024 becomes
        // "2024-07-31T00:00:00".
        QObject::connect(editor, &RepetitionEditor::repetitionDeadlineDateChanged, editor,
                         [this](const QDateTime &date) { events.append(date.toString(Qt::ISODate)); });
    }

    // An empty optional becomes "none", so choosing no repetition leaves a visible entry in the
    // event list.
    static QString typeName(std::optional<RepetitionType> type)
    {
        return type ? enumName(*type) : QStringLiteral("none");
    }

    // The kind goes into the model twice, as its name inside the settings and as the enum value
    // beside them. Without a kind the result is an empty model and the other arguments are
    // ignored.
    static RepetitionEditorModel model(std::optional<RepetitionType> type, std::optional<QString> period,
                                       std::optional<QList<int>> weekdays = std::nullopt,
                                       std::optional<int> count = std::nullopt,
                                       std::optional<QString> deadline = std::nullopt)
    {
        if (!type)
            return {};
        return { RepetitionSettings { typeName(type), period, weekdays, count, deadline }, type };
    }

    TestWindow window { QSize(600, 700) };
    RecordingPickers pickers;
    RepetitionEditor *editor = nullptr;
    // GoogleTest builds a new fixture for each test, so the list starts empty; within one test it
    // keeps growing until cleared.
    QStringList events;
};

// One editor passes through all the cases in turn, so a row left over from the previous kind makes
// the next case fail. The closing "none again" case checks the way back from a rule to no rule.
TEST_F(RepetitionEditorTest, ShowsTheRowsOfEachKind)
{
    struct Case
    {
        const char *name;
        RepetitionEditorModel model;
        // Class names as Qt's meta-object reports them, in the order in which shownRows() must
        // return them.
        QList<const char *> rows;
    };
    const QList<Case> cases {
        { "none", model(std::nullopt, std::nullopt), { "TypeSelector" } },
        { "daily",
          model(RepetitionType::daily, tr("every_day")),
          { "TypeSelector", "PeriodEditor", "RepetitionCounter" } },
        { "weekly counted",
          model(RepetitionType::weekly, tr("every_week"), std::nullopt, 4, QStringLiteral("4/3/24")),
          { "TypeSelector", "PeriodEditor", "RepetitionCounter", "DeadlineDateView" } },
        { "by weekdays",
          model(RepetitionType::byDaysOfWeek, std::nullopt, QList<int> { 3 }),
          { "TypeSelector", "WeekdaySelector", "RepetitionCounter" } },
        { "last day",
          model(RepetitionType::lastDayOfMonth, std::nullopt),
          { "TypeSelector", "RepetitionCounter" } },
        { "none again", model(std::nullopt, std::nullopt), { "TypeSelector" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editor->setModel(c.model);
        // Lets queued show, hide and layout events run before visibility is read.
        QCoreApplication::processEvents();
        QStringList shown;
        for (QWidget *row : editor->shownRows()) {
            EXPECT_TRUE(row->isVisible()) << row->metaObject()->className();
            shown.append(QString::fromLatin1(row->metaObject()->className()));
        }
        QStringList expected;
        for (const char *row : c.rows)
            expected.append(QString::fromLatin1(row));
        EXPECT_EQ(shown, expected);
        // The converse of the loop above: a row that is visible but absent from shownRows() fails
        // here. The casts give the braced list a single element type, which a range-based for
        // needs.
        for (QWidget *row :
             { static_cast<QWidget *>(editor->weekdaySelector()),
               static_cast<QWidget *>(editor->periodEditor()), static_cast<QWidget *>(editor->counter()),
               static_cast<QWidget *>(editor->deadlineView()) })
            EXPECT_EQ(row->isVisible(), editor->shownRows().contains(row)) << row->metaObject()->className();
    }
    // A rule not repeating: "create_repetition" with the add glyph; a rule: its kind with the edit glyph.
    EXPECT_EQ(editor->typeSelector()->titleText(), tr("create_repetition"));
    EXPECT_EQ(editor->typeSelector()->glyph(), QChar(0xE842));
    editor->setModel(model(RepetitionType::byDaysOfWeek, std::nullopt, QList<int> { 1 }));
    EXPECT_EQ(editor->typeSelector()->titleText(), QStringLiteral("byDaysOfWeek"));
    EXPECT_EQ(editor->typeSelector()->glyph(), QChar(0xE83A));
    // The counter's label depends on the kind: a rule by weekdays counts weeks, while the monthly
    // rule below counts repetitions.
    EXPECT_EQ(editor->counter()->labelText(), tr("number_of_weeks"));
    editor->setModel(model(RepetitionType::monthly, tr("every_month")));
    EXPECT_EQ(editor->counter()->labelText(), tr("repetition_count"));
}

TEST_F(RepetitionEditorTest, TheKindDialogMarksTheCurrentKindAndReportsTheChoice)
{
    // Without a rule "dont_repeat" is marked; Down twice and Enter choose "weekly".
    click(editor->typeSelector()->tapArea());
    TypeSelectionDialog *dialog = nullptr;
    // The assignment inside the lambda is also the condition: it stores the dialog once one is
    // found. ASSERT ends the test on a timeout, before the null pointer could be used.
    ASSERT_TRUE(waitUntil([&] { return (dialog = findShown<TypeSelectionDialog>(window.window())); }));
    EXPECT_EQ(dialog->highlightedIndex(), 0);
    ASSERT_EQ(dialog->entries().size(), 7);
    // The keys below go to whichever widget has the focus, so the first entry must hold it before
    // Down is pressed. Two presses then move from index 0 to index 2.
    ASSERT_TRUE(waitUntil([&] { return dialog->entries()[0]->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(dialog->entries()[2]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return events == QStringList { QStringLiteral("weekly") }; }));
    // The dialog must be gone before the next search, or findShown could return this one instead
    // of the newly opened one.
    ASSERT_TRUE(waitUntil([&] { return !findShown<TypeSelectionDialog>(window.window()); }, 2000));

    // The current kind is marked and choosing it again reports it again; "dont_repeat" reports none.
    editor->setModel(model(RepetitionType::monthly, tr("every_month")));
    // Entry 3 is the current monthly kind and entry 0 is "dont_repeat". No model is set between
    // the passes, so index 3 is highlighted both times.
    for (int entry : { 3, 0 }) {
        click(editor->typeSelector()->tapArea());
        ASSERT_TRUE(waitUntil([&] { return (dialog = findShown<TypeSelectionDialog>(window.window())); }));
        EXPECT_EQ(dialog->highlightedIndex(), 3);
        click(dialog->entries()[entry]);
        ASSERT_TRUE(waitUntil([&] { return !findShown<TypeSelectionDialog>(window.window()); }, 2000));
    }
    EXPECT_EQ(events,
              (QStringList { QStringLiteral("weekly"), QStringLiteral("monthly"), QStringLiteral("none") }));
}

TEST_F(RepetitionEditorTest, WeekdayCellsStartOnMondayInEveryLanguageAndToggle)
{
    WeekdaySelector *row = editor->weekdaySelector();
    const QList<std::pair<QString, QStringList>> languages {
        { QStringLiteral("en"), { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" } },
        { QStringLiteral("de"), { "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So." } },
        { QStringLiteral("ru"), { "пн", "вт", "ср", "чт", "пт", "сб", "вс" } },
    };
    // The same row object is read after each switch, so its labels must follow the locale without
    // the editor being rebuilt.
    for (const auto &[language, names] : languages) {
        Localization::setLocale(language);
        EXPECT_EQ(row->labels(), names) << language.toStdString();
    }
    Localization::setLocale(QStringLiteral("en"));

    editor->setModel(model(RepetitionType::byDaysOfWeek, std::nullopt, QList<int> { 1, 3 }));
    QCoreApplication::processEvents();
    shoot(editor, QStringLiteral("task_editor_repetition_weekdays.png"));
    // Cells are addressed by weekday number, from 1 for Monday to 7 for Sunday. Day 3 is in the
    // model, so its click reports a removal; day 7 is not, so its click reports an addition.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->cellRect(3).center());
    QTest::mouseClick(row, Qt::LeftButton, {}, row->cellRect(7).center());
    // The keyboard: the focus starts on the last clicked cell; Right wraps to Monday.
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Right);
    EXPECT_EQ(row->focusedWeekday(), 1);
    // Space and Return both toggle the focused cell. Monday is set and gets removed; after one
    // step right, day 2 is not set and gets added.
    QTest::keyClick(row, Qt::Key_Space);
    QTest::keyClick(row, Qt::Key_Right);
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_EQ(events,
              (QStringList { QStringLiteral("removed 3"), QStringLiteral("added 7"),
                             QStringLiteral("removed 1"), QStringLiteral("added 2") }));
}

TEST_F(RepetitionEditorTest, PeriodAndCounterButtonsReportTheirEvents)
{
    // No count is given, so the rule is endless and the counter offers its add button in place of
    // the decrement button. Clicking add reports the same event as an increment.
    editor->setModel(model(RepetitionType::daily, tr("every_day")));
    QCoreApplication::processEvents();
    RepetitionCounter *counter = editor->counter();
    EXPECT_TRUE(counter->isEndless());
    EXPECT_TRUE(counter->addButton()->isVisible());
    EXPECT_FALSE(counter->decrementButton()->isVisible());
    click(editor->periodEditor()->incrementButton());
    click(editor->periodEditor()->decrementButton());
    click(counter->addButton());
    EXPECT_EQ(
        events,
        (QStringList { QStringLiteral("period+"), QStringLiteral("period-"), QStringLiteral("count+") }));

    // Clearing the list lets the second half compare only the clicks made on the counted rule.
    events.clear();
    editor->setModel(
        model(RepetitionType::daily, tr("every_day"), std::nullopt, 3, QStringLiteral("3/12/24")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(counter->addButton()->isVisible());
    EXPECT_EQ(counter->countText(), QStringLiteral("3"));
    click(counter->decrementButton());
    click(counter->incrementButton());
    EXPECT_EQ(events, (QStringList { QStringLiteral("count-"), QStringLiteral("count+") }));
}

TEST_F(RepetitionEditorTest, ThePeriodTitleFadesOnlyWhenItsLengthChanges)
{
    PeriodEditor *period = editor->periodEditor();
    editor->setModel(model(RepetitionType::daily, tr("every_day")));
    // Taken after the first title is set, so whatever fades that caused do not affect the
    // differences checked below.
    const int before = period->fadeCount();
    editor->setModel(model(RepetitionType::daily, translatePlural(QStringLiteral("every_day_plural"), 2)));
    EXPECT_EQ(period->fadeCount(), before + 1);
    // Going from 2 to 3 keeps the title's length, so the fade count must stay put, while the last
    // check proves that the text itself was still replaced.
    editor->setModel(model(RepetitionType::daily, translatePlural(QStringLiteral("every_day_plural"), 3)));
    EXPECT_EQ(period->fadeCount(), before + 1);
    EXPECT_EQ(period->title(), translatePlural(QStringLiteral("every_day_plural"), 3));
}

TEST_F(RepetitionEditorTest, TheLastOccurrencePickerOffersOnlyTheDaysTheHolderAccepts)
{
    const QDateTime deadline(QDate(2024, 5, 31), QTime(0, 0));
    QList<QDateTime> asked;
    // The first query supplies the date at which the picker opens; the second decides whether a
    // day may be chosen. This one accepts only the 31st and logs each day it is asked about.
    editor->setQueries({ [&] { return std::optional(deadline); },
                         [&](const QDateTime &day) {
                             asked.append(day);
                             return day.date().day() == 31;
                         } });
    editor->setModel(
        model(RepetitionType::monthly, tr("every_month"), std::nullopt, 3, QStringLiteral("5/31/24")));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->deadlineView()->deadlineText(), QStringLiteral("5/31/24"));
    click(editor->deadlineView()->tapArea());
    // ASSERT is needed here because first() requires a non-empty list.
    ASSERT_EQ(pickers.openings.size(), 1);
    const RecordingPickers::Opening &opening = pickers.openings.first();
    EXPECT_EQ(opening.date, deadline);
    EXPECT_TRUE(opening.options.showIndicators);
    EXPECT_FALSE(opening.options.showTimeSelector);
    EXPECT_FALSE(opening.options.showQuickDateButtons);
    EXPECT_FALSE(opening.options.showNoDateButton);
    ASSERT_TRUE(opening.options.enabledDayPredicate);
    // 30 June is the last day of its month yet is refused, and 31 July is accepted, so the answer
    // comes from the query and not from a month-end rule in the editor.
    EXPECT_FALSE(opening.options.enabledDayPredicate(QDateTime(QDate(2024, 6, 30), QTime(0, 0))));
    EXPECT_TRUE(opening.options.enabledDayPredicate(QDateTime(QDate(2024, 7, 31), QTime(0, 0))));
    // Exactly two questions, one for each predicate call above: opening the picker asked nothing
    // by itself.
    EXPECT_EQ(asked.size(), 2);

    // Plays the picker's part by handing back a chosen day; the editor must accept it and report
    // it as the new deadline.
    EXPECT_TRUE(opening.onSelected(QDateTime(QDate(2024, 7, 31), QTime(0, 0))));
    EXPECT_EQ(events, QStringList { QStringLiteral("2024-07-31T00:00:00") });
}

TEST_F(RepetitionEditorTest, RendersACountedWeeklyRule)
{
    // A count of 5 together with a deadline brings up the counter and the deadline row, so the
    // picture covers the fullest layout of a weekly rule.
    editor->setModel(model(RepetitionType::weekly, translatePlural(QStringLiteral("every_week_plural"), 2),
                           std::nullopt, 5, QStringLiteral("6/30/24")));
    QCoreApplication::processEvents();
    shoot(editor, QStringLiteral("task_editor_repetition_weekly.png"));
}

} // namespace
