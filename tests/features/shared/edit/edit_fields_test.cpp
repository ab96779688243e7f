/*
 * Puts the rows and fields of the editors one by one into a real, active window and drives them
 * with the clipboard, keys and clicks. Each test looks at both sides of a widget: what it shows,
 * and what it reports through the callback given to its constructor. Tap reports are awaited
 * because they may come after the click returns, while text edits are checked at once. Expected
 * texts mostly go through the same translation calls as the widgets, so they hold in whatever
 * language is loaded.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/memo_tab_view.h"
#include "features/shared/edit/memo_text_editor.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "features/shared/edit/switch_row.h"
#include "support/test_support.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::waitUntil;

QString tr(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// A shown, active window to put one row in.
class RowWindow
{
public:
    // Giving the window to the layout's constructor installs it there, so the window owns the
    // layout. Activating the window is what allows the fields in it to take the focus.
    RowWindow()
        : window(std::make_unique<QWidget>())
    {
        window->resize(600, 400);
        new QVBoxLayout(window.get());
        window->show();
        QApplication::setActiveWindow(window.get());
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window.get());
    }

    // The layout makes the window the parent of the widget, so the widget is destroyed with it and
    // the returned pointer must not outlive this object. Qt shows a widget added to a visible
    // window only in a later event, hence the processing of events before the return.
    template<typename W> W *add(W *widget)
    {
        window->layout()->addWidget(widget);
        QCoreApplication::processEvents();
        return widget;
    }

    std::unique_ptr<QWidget> window;
};

// The limit of 500 has to hold for pasting and typing alike, and the reported text must equal what
// the field kept, not what was offered.
TEST(RoundedTextEditorTest, InputBeyondFiveHundredCharactersIsRefusedWhereverItComesFromAndNeverSplitsOne)
{
    RowWindow window;
    QStringList reported;
    auto *editor = window.add(new RoundedTextEditor(QStringLiteral("Name"), QString(), QString(),
                                                    [&](const QString &text) { reported.append(text); }));
    RoundedTextField *field = editor->field();
    field->setFocus();

    // Of the 600 pasted characters the first 500 stay and the rest is dropped; the paste is not
    // refused as a whole.
    QApplication::clipboard()->setText(QString(600, QLatin1Char('a')));
    field->paste();
    EXPECT_EQ(field->text(), QString(500, QLatin1Char('a')));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), field->text());

    // Typing in the middle of a full field changes nothing.
    QTextCursor cursor = field->textCursor();
    // Accepting the letters here and cutting the tail instead would also leave 500 characters, so
    // the whole text is compared and not just its length.
    cursor.setPosition(10);
    field->setTextCursor(cursor);
    QTest::keyClicks(field, QStringLiteral("bc"));
    EXPECT_EQ(field->text(), QString(500, QLatin1Char('a')));

    // The cap counts characters as a person sees them: an emoji, a family of emoji joined into one,
    // a letter with its accent are one each, and none is cut in two.
    const QString smile = QStringLiteral("\U0001F600");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString accented = QStringLiteral("e\u0301");
    // In the first three cases 499 letters leave room for exactly one more character, and the x
    // after it would be number 501. The joined family takes 8 UTF-16 units, so 507 units are kept
    // although length() says 500. In the last case 500 emoji make 1000 units.
    const struct
    {
        const char *name;
        QString pasted;
        QString kept;
    } cases[] = {
        { "emoji on the cap", QString(499, QLatin1Char('a')) + smile + QStringLiteral("x"),
          QString(499, QLatin1Char('a')) + smile },
        { "joined emoji on the cap", QString(499, QLatin1Char('a')) + family + QStringLiteral("x"),
          QString(499, QLatin1Char('a')) + family },
        { "accented letter on the cap", QString(499, QLatin1Char('a')) + accented + QStringLiteral("x"),
          QString(499, QLatin1Char('a')) + accented },
        { "a name of emoji", smile.repeated(600), smile.repeated(500) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty field, as text left from the previous one would already
        // fill the limit.
        field->clear();
        QApplication::clipboard()->setText(c.pasted);
        field->paste();
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(field->length(), 500);
        EXPECT_EQ(reported.last(), field->text());
    }
}

// Each report carries the complete text, so the callback simply overwrites the last one.
TEST(RoundedTextEditorTest, ReportsEveryEditWithNewLinesAndGrowsWithItsText)
{
    RowWindow window;
    QString reported;
    auto *editor = window.add(new RoundedTextEditor(QStringLiteral("Name"), QStringLiteral("hint"),
                                                    QStringLiteral("first"),
                                                    [&](const QString &text) { reported = text; }));
    RoundedTextField *field = editor->field();
    field->setFocus();
    // Return and the typed word have to come after the existing text, so the cursor is moved to
    // its end first.
    field->moveCursor(QTextCursor::End);
    // Taken before the second line exists, as the measure for the growth checked below.
    const int oneLine = field->height();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("second"));
    EXPECT_EQ(reported, QStringLiteral("first\nsecond"));
    EXPECT_GT(field->height(), oneLine);
}

// The builder hands out the same widgets on each call. A rebuild may therefore only rearrange
// them, since creating them anew would lose what was typed.
TEST(ScrollTabViewTest, ARebuildKeepsTheViewsItIsGivenAgainWithWhatWasTyped)
{
    RowWindow window;
    auto *editor = new RoundedTextEditor(QStringLiteral("Name"), QString(), QStringLiteral("initial"), {});
    auto *extra = new QWidget;
    bool withExtra = true;
    auto *page = window.add(new ScrollTabView([&] {
        return withExtra ? QList<QWidget *> { extra, editor } : QList<QWidget *> { editor };
    }));
    QTest::keyClicks(editor->field(), QStringLiteral(" typed"));
    withExtra = false;
    page->rebuild();
    EXPECT_EQ(page->shownViews(), QList<QWidget *> { editor });
    EXPECT_EQ(editor->text(), QStringLiteral("initial typed"));
    // A view that is left out is hidden but must not be deleted, because the builder returns the
    // same pointer again in the next rebuild.
    EXPECT_TRUE(extra->isHidden());
    withExtra = true;
    page->rebuild();
    EXPECT_EQ(page->shownViews(), (QList<QWidget *> { extra, editor }));
    EXPECT_FALSE(extra->isHidden());
}

// Follows the length line through 0, 3 and 1 characters and then checks the memo tab, which takes
// its first text from a function.
TEST(MemoTextEditorTest, TheLengthLineCountsTheCharacters)
{
    RowWindow window;
    QString reported;
    auto *memo = window.add(
        new MemoTextEditor(tr("enter_memo_title"), QString(), [&](const QString &text) { reported = text; }));
    EXPECT_EQ(memo->lengthText(),
              translate(QStringLiteral("text_length_title"), { { QStringLiteral("length"), 0 } }));
    QTest::keyClicks(memo->field(), QStringLiteral("abc"));
    EXPECT_EQ(memo->lengthText(),
              translate(QStringLiteral("text_length_title"), { { QStringLiteral("length"), 3 } }));
    EXPECT_EQ(reported, QStringLiteral("abc"));
    memo->field()->clear();
    // The emoji consists of two UTF-16 units but must count as one. It is inserted in one piece
    // because simulated typing would send the units one at a time.
    memo->field()->insertPlainText(QStringLiteral("\U0001F600"));
    EXPECT_EQ(memo->lengthText(),
              translate(QStringLiteral("text_length_title"), { { QStringLiteral("length"), 1 } }));

    // The placeholder is there even though the field already has text; it is the same hint as the
    // one given to the memo above.
    auto *tab =
        window.add(new MemoTabView(QStringLiteral("Notes"), [] { return QStringLiteral("kept"); }, {}));
    EXPECT_EQ(tab->field()->text(), QStringLiteral("kept"));
    EXPECT_EQ(tab->field()->placeholderText(), tr("enter_memo_title"));
}

// The widgets are built once under the light theme and then kept through the switch, so the second
// check passes only if they react to the change themselves.
TEST(EditorThemeTest, FieldsBoxesAndButtonsTakeTheThemeOfTheirWindowAndFollowIt)
{
    ThemeHolder theme;
    theme.setTheme(AppThemes::light());
    RowWindow window;
    // The window carries the theme before the widgets are added, so they find it there from the
    // start.
    theme.carry(window.window.get());
    auto *field = window.add(new RoundedTextField(QString(), QString(), std::nullopt));
    auto *box = window.add(new BorderContainer(new QWidget));
    auto *page = window.add(new EditPageScaffold(QStringLiteral("Edit"), new QWidget, {}));
    // One fill colour is expected in three places. The field is checked through its style sheet,
    // where the colour must be written with its alpha first, such as #fff0f1f3, while the box and
    // the button return theirs directly.
    const auto expectFill = [&](QRgb fill) {
        EXPECT_TRUE(field->styleSheet().contains(QColor::fromRgba(fill).name(QColor::HexArgb)));
        EXPECT_EQ(box->background(), QColor::fromRgba(fill));
        EXPECT_EQ(page->cancelButton()->currentBackground(), QColor::fromRgba(fill));
    };
    expectFill(0xFFF0F1F3);
    theme.setTheme(AppThemes::dark());
    expectFill(0xFF3A3C40);
}

// The row has to keep its own value between taps: false becomes true and then false again. If it
// went on from the value it was built with, the second tap would report true once more.
TEST(SwitchRowTest, QuickTapsFlipTheRowsOwnValueAndReportEachChange)
{
    RowWindow window;
    QList<bool> favorites;
    auto *favorite = window.add(new FavoriteSwitcher(false, [&](bool value) { favorites.append(value); }));
    EXPECT_EQ(favorite->title(), tr("add_to_fav_title"));
    QTest::mouseClick(favorite->tapArea(), Qt::LeftButton);
    QTest::mouseClick(favorite->tapArea(), Qt::LeftButton);
    // Waits for both reports before comparing, so that the order of the values is checked on the
    // complete list.
    ASSERT_TRUE(waitUntil([&] { return favorites.size() == 2; }));
    EXPECT_EQ(favorites, (QList<bool> { true, false }));
    EXPECT_EQ(favorite->title(), tr("add_to_fav_title"));
    EXPECT_EQ(favorite->glyph(), QChar(0xE800));

    QList<bool> statuses;
    // This row starts with true, so its first change reports false and swaps both the title and
    // the glyph.
    auto *status =
        window.add(new StatusSwitcher(tr("task_status_active_title"), tr("task_status_complete_title"), true,
                                      [&](bool value) { statuses.append(value); }));
    EXPECT_EQ(status->title(), tr("task_status_active_title"));
    EXPECT_EQ(status->glyph(), QChar(0xE84B));
    // From the keyboard as well as by a tap.
    status->tapArea()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(status->tapArea(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 1; }));
    EXPECT_EQ(statuses, QList<bool> { false });
    EXPECT_EQ(status->title(), tr("task_status_complete_title"));
    EXPECT_EQ(status->glyph(), QChar(0xE84A));
}

// A missing value is what makes the plus appear, and it has to appear again when a value is taken
// away later. Missing captions are left out.
TEST(DateDisplayItemTest, ShowsThePlusWithoutAValueAndReactsOverTheWholeRow)
{
    RowWindow window;
    int taps = 0;
    auto *empty = window.add(
        new DateDisplayItem(std::nullopt, tr("project_start_at_title"), std::nullopt, [&] { ++taps; }));
    EXPECT_FALSE(empty->hasCaption());
    EXPECT_TRUE(empty->showsPlus());
    // The two clicks land 5 pixels from opposite corners, top right and bottom left, so a tap area
    // covering just the text or the plus would miss at least one of them.
    QTest::mouseClick(empty->tapArea(), Qt::LeftButton, {}, QPoint(empty->tapArea()->width() - 5, 5));
    QTest::mouseClick(empty->tapArea(), Qt::LeftButton, {}, QPoint(5, empty->tapArea()->height() - 5));
    EXPECT_TRUE(waitUntil([&] { return taps == 2; }));
    empty->tapArea()->setFocus(Qt::TabFocusReason);
    // Return on the focused row has to count as a tap too, bringing the count from 2 to 3.
    QTest::keyClick(empty->tapArea(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return taps == 3; }));

    auto *set = window.add(new DateDisplayItem(tr("project_dates_title"), tr("project_start_at_title"),
                                               QStringLiteral("5 Mar, 08:00"), {}));
    EXPECT_TRUE(set->hasCaption());
    EXPECT_FALSE(set->showsPlus());
    // Clearing the value of an existing row must have the same effect as building it without one.
    set->setValue(std::nullopt);
    EXPECT_TRUE(set->showsPlus());

    int picks = 0;
    auto *parent = window.add(
        new ObjectItem(QStringLiteral("Folder"), QChar(0xE842), QStringLiteral("Inbox"), [&] { ++picks; }));
    parent->tapArea()->setFocus(Qt::TabFocusReason);
    // Space triggers the callback of this row as Return did for the date row. The callback only
    // counts, so the shown value changes through setValue() and not through the pick.
    QTest::keyClick(parent->tapArea(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return picks == 1; }));
    parent->setValue(QStringLiteral("Work"));
    EXPECT_EQ(parent->value(), QStringLiteral("Work"));
}

} // namespace
