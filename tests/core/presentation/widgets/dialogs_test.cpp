/*
 * Exercises message dialogs, file pickers and modal sheets in a real window, from opening to the
 * end of the task that the caller awaits. A show function returns a task and leaves a route on top
 * of the window's RootNavigator; the tests look the dialog up there, act on it with clicks, keys
 * or pop(), and then await the task, which completes when the route closes. Awaiting before the
 * route is closed would therefore wait for nothing. Sounds and settings go to a recording
 * environment carried by the window. Test seams can answer a dialog or picker in advance, and they
 * keep static state, as does the locale.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/dialog_environment.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/widget_environment.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

namespace {

using testing_support::await;
using testing_support::waitUntil;

// Looks the key up at the moment of the call, so the result follows the current locale. The test
// that walks through the locales depends on this.
QString tr(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// Returns null both when no route is open and when the top route holds no message dialog. It sees
// the top route alone, so a dialog covered by another route is not found.
MessageDialog *openDialog(QWidget *window)
{
    RootNavigator *navigator = RootNavigator::of(window);
    if (!navigator->topRoute())
        return nullptr;
    return navigator->topRoute()->findChild<MessageDialog *>();
}

// Puts titles and primary flags into one list that can be compared in a single step: a primary
// "Yes" next to a plain "No" gives "Yes*", "No".
QStringList titles(const QList<MDButton *> &buttons)
{
    QStringList result;
    for (const MDButton *button : buttons)
        result.append(button->title() + (button->isPrimary() ? QStringLiteral("*") : QString()));
    return result;
}

// Stands in for the application behind the dialogs and keeps what they ask of it, in order of
// arrival for sounds and as the last value for the fast actions setting.
class RecordingEnvironment : public DialogEnvironment
{
public:
    QStringList sounds;
    // Empty until a dialog reports a choice, which keeps "not reported" apart from a reported
    // false.
    std::optional<bool> fastActions;

    void playSound(const QString &path) override { sounds.append(path); }
    void setNeedsShowFastActions(bool needsShow) override { fastActions = needsShow; }
    QString appIconName() const override { return QStringLiteral("assets/icons/app/icon_dark.svg"); }
};

class DialogsTest : public ::testing::Test
{
protected:
    // The window carries the environment; the dialogs shown over it find it there.
    void SetUp() override { WidgetEnvironment::carry(window.window(), { .dialogs = environment }); }
    // The seam is static and outlives the fixture. An answer left armed by a test that stopped
    // early would otherwise be given to the first dialog of the next test.
    void TearDown() override { MessageDialogTestSeam::clear(); }

    TestWindow window;
    std::shared_ptr<RecordingEnvironment> environment = std::make_shared<RecordingEnvironment>();
};

// Runs each standard dialog through the same steps and compares its title, message and buttons in
// order, with the primary ones marked by a star.
TEST_F(DialogsTest, StandardDialogsShowTheirTextsAndButtons)
{
    struct Case
    {
        const char *name;
        // Called once the loop reaches the row, so building the table opens nothing.
        std::function<QCoro::Task<>(QWidget *)> show;
        QString title;
        QString message;
        QStringList buttons;
    };
    const Case cases[] = {
        { "error without buttons",
          [](QWidget *w) { return showErrorDialog(w, QStringLiteral("m"), QStringLiteral("t")); },
          QStringLiteral("t"),
          QStringLiteral("m"),
          { tr("try_again_title") + QStringLiteral("*") } },
        { "network error",
          [](QWidget *w) { return showNetworkErrorDialog(w); },
          tr("network_error_title"),
          tr("network_error_msg"),
          { tr("try_again_title") + QStringLiteral("*") } },
        { "network error 502",
          [](QWidget *w) { return showNetworkErrorDialog(w, 502); },
          tr("network_error_title") + QStringLiteral(" 502"),
          tr("network_error_msg"),
          { tr("try_again_title") + QStringLiteral("*") } },
        { "confirmation",
          [](QWidget *w) { return showConfirmationDialog(w, QStringLiteral("m"), {}, QStringLiteral("t")); },
          QStringLiteral("t"),
          QStringLiteral("m"),
          { tr("yes") + QStringLiteral("*"), tr("no") } },
        { "server error",
          [](QWidget *w) { return showInternalServerErrorDialog(w, [] {}); },
          tr("sync_error_title"),
          tr("sync_error_msg"),
          { tr("logout_title") + QStringLiteral("*") } },
        { "fast actions",
          [](QWidget *w) { return showFastActionsDialog(w); },
          tr("fast_actions"),
          tr("fast_actions_description"),
          { tr("ok_got_it") + QStringLiteral("*"), tr("dont_show_again") } },
    };
    for (const Case &c : cases) {
        // A QCoro task starts running when it is called and stops at its first wait. The dialog is
        // therefore already open on the next line, without any event processing.
        auto task = c.show(window.window());
        MessageDialog *dialog = openDialog(window.window());
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->title(), c.title) << c.name;
        EXPECT_EQ(dialog->message(), c.message) << c.name;
        EXPECT_EQ(titles(dialog->buttons()), c.buttons) << c.name;
        // The confirmation is the one dialog in the table that may come without a picture.
        EXPECT_TRUE(dialog->hasPicture() || QString::fromLatin1(c.name) == QLatin1String("confirmation"))
            << c.name;
        // Closing the route lets the task finish, and it leaves the navigator empty so that the
        // next row's lookup can't find this dialog.
        RootNavigator::of(window.window())->pop();
        await(std::move(task));
    }
    // Every error dialog played the failure sound; the others did not.
    EXPECT_EQ(environment->sounds.size(), 4);
    // The four sounds come from the plain error, the two network errors and the server error.
    // value() gives an empty string for a missing entry, so an empty list fails the comparison
    // instead of stopping the run.
    EXPECT_EQ(environment->sounds.value(0), QStringLiteral("assets/sounds/fail.wav"));
}

// Opens the same confirmation twice, because either button closes it. The counter stays 0 after
// "no" and becomes 1 after "yes", so the action belongs to the first button alone.
TEST_F(DialogsTest, ButtonsRunTheirActionAndCloseAndTheBarrierIgnoresClicks)
{
    int confirmed = 0;
    auto task = showConfirmationDialog(
        window.window(), QStringLiteral("Delete?"), [&confirmed] { ++confirmed; }, QStringLiteral("Delete"));
    MessageDialog *dialog = openDialog(window.window());
    ASSERT_NE(dialog, nullptr);
    OverlayRoute *route = RootNavigator::of(window.window())->topRoute();
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5)); // the dim area
    // Comparing the pointers shows that the same dialog is still open, not merely that some dialog
    // is.
    EXPECT_EQ(openDialog(window.window()), dialog);

    QTest::mouseClick(dialog->buttons().at(1), Qt::LeftButton); // "no"
    await(std::move(task));
    EXPECT_EQ(confirmed, 0);
    // The button closed the route itself; the test never calls pop() here.
    EXPECT_FALSE(RootNavigator::of(window.window())->canPop());

    auto again = showConfirmationDialog(
        window.window(), QStringLiteral("Delete?"), [&confirmed] { ++confirmed; }, QStringLiteral("Delete"));
    QTest::mouseClick(openDialog(window.window())->buttons().at(0), Qt::LeftButton); // "yes"
    await(std::move(again));
    EXPECT_EQ(confirmed, 1);
}

// Shows three dialogs in turn: one closed with Escape, one with Enter, and one that has no primary
// button for Enter to act on.
TEST_F(DialogsTest, KeysEscapeClosesAndEnterActsAsTheFirstPrimaryButton)
{
    int first = 0;
    int second = 0;
    // Both buttons are primary on purpose. With a single primary button the test couldn't tell
    // whether Enter picks the first one or just any.
    const QList<MDButtonInfo> buttons { { QStringLiteral("One"), true, [&first] { ++first; } },
                                        { QStringLiteral("Two"), true, [&second] { ++second; } } };

    auto escaped = showMessageDialog(window.window(), buttons, QStringLiteral("m"), QStringLiteral("t"));
    // Focus may arrive some time after the dialog opens, so it is awaited before it is compared
    // with the first button.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }, 3000));
    EXPECT_EQ(QApplication::focusWidget(), openDialog(window.window())->buttons().at(0));
    QTest::keyClick(focusOr(openDialog(window.window())), Qt::Key_Escape);
    await(std::move(escaped));
    // A sum of zero means that Escape ran neither action; it closes the dialog without choosing a
    // button.
    EXPECT_EQ(first + second, 0);

    auto entered = showMessageDialog(window.window(), buttons, QStringLiteral("m"), QStringLiteral("t"));
    QTest::keyClick(focusOr(openDialog(window.window())), Qt::Key_Return);
    await(std::move(entered));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // Without a primary button Enter does nothing.
    auto secondaryOnly = showMessageDialog(window.window(), { { QStringLiteral("Close"), false, {} } },
                                           QStringLiteral("m"), QStringLiteral("t"));
    MessageDialog *dialog = openDialog(window.window());
    QTest::keyClick(dialog, Qt::Key_Return);
    // The route is still there, so Enter neither chose the secondary button nor closed the dialog.
    // The Escape that follows is what lets the task finish.
    EXPECT_TRUE(RootNavigator::of(window.window())->canPop());
    QTest::keyClick(dialog, Qt::Key_Escape);
    await(std::move(secondaryOnly));
}

// An answer is armed before the dialog is requested. The dialog's own logic then runs as if the
// user had chosen, but no route is opened.
TEST_F(DialogsTest, TestSeamAnswersTheNextDialogWithoutShowingIt)
{
    int confirmed = 0;
    MessageDialogTestSeam::answerNextWithButton(0);
    await(showConfirmationDialog(
        window.window(), QStringLiteral("Sure?"), [&confirmed] { ++confirmed; }, QStringLiteral("Question")));
    // Button 0 is "yes", so the confirmation callback runs just as it does after a real click.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(RootNavigator::of(window.window())->canPop());
    ASSERT_TRUE(MessageDialogTestSeam::lastAnswered());
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, QStringLiteral("Question"));

    MessageDialogTestSeam::answerNextWithEscape();
    await(showFastActionsDialog(window.window()));
    // Tests whether the optional holds a value, not what the value is: Escape must report nothing
    // at all.
    EXPECT_FALSE(environment->fastActions);
    // Button 1 of this dialog is "dont_show_again", which has to be reported as false.
    MessageDialogTestSeam::answerNextWithButton(1);
    await(showFastActionsDialog(window.window()));
    EXPECT_EQ(environment->fastActions, false);
    // Three answers were armed and three dialogs took one each, so none is left for a later
    // dialog.
    EXPECT_FALSE(MessageDialogTestSeam::isArmed());
}

// The label that shows `message` in the open dialog.
QLabel *messageLabel(MessageDialog *dialog)
{
    // The label is recognised by its text, so a title equal to the message could be returned in
    // its place. Callers here pass two different texts.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == dialog->message())
            return label;
    }
    return nullptr;
}

// Every line of a message shows: its label takes the height the text needs at the label's width,
// whatever the language; the longest messages of the account, sync and file dialogs in every table.
TEST_F(DialogsTest, EveryLineOfALongTranslatedMessageShows)
{
    // Large enough for the longest message in any locale, because the checks below demand that the
    // card fits without scrolling.
    TestWindow large(QSize(1384, 900));
    const char *keys[] = {
        "system_keyring_required_msg", "import_started_message",   "import_refused_message",
        "qv1_account_found_message",   "legacy_account_msg",       "sync_error_msg",
        "add_file_description",        "fast_actions_description", "cancel_task_error",
    };
    for (const QString &locale : Localization::supportedLocales()) {
        // The locale has to change before the texts are looked up, since tr() reads the table that
        // is current at that moment.
        Localization::setLocale(locale);
        for (const char *key : keys) {
            // Adds the locale and the key to a failure message; without it one failing combination
            // out of many couldn't be identified.
            SCOPED_TRACE(QString(locale + QLatin1Char(' ') + QLatin1String(key)).toStdString());
            auto task = showErrorDialog(large.window(), tr(key), tr("error_title"));
            MessageDialog *dialog = openDialog(large.window());
            ASSERT_NE(dialog, nullptr);
            QLabel *label = messageLabel(dialog);
            ASSERT_NE(label, nullptr);
            OverlayRoute *route = RootNavigator::of(large.window())->topRoute();
            // Gives the layout a chance to settle. Heights read before that could be those of an
            // unfinished layout.
            QCoreApplication::processEvents();
            // heightForWidth() is the height the wrapped text needs at the current width. A
            // smaller label would cut off its last lines; a taller one does no harm.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // The whole card fits the window: nothing to scroll.
            EXPECT_EQ(dialog->height(), dialog->heightForWidth(dialog->width()));
            EXPECT_LE(dialog->height(), route->height());
            RootNavigator::of(large.window())->pop();
            await(std::move(task));
        }
    }
    // The locale is shared by the whole process. Left as it is, later tests would look up their
    // texts in the last table of the loop.
    Localization::setLocale(QStringLiteral("en"));
}

// A message taller than the window scrolls inside the card, which stays within the window.
TEST_F(DialogsTest, AMessageTallerThanTheWindowScrolls)
{
    // At 420 pixels high the window can't show forty lines of text, so the card has to scroll.
    TestWindow small(QSize(800, 420));
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines.append(QStringLiteral("Line %1 of a long message").arg(i));
    bool chosen = false;
    auto task =
        showMessageDialog(small.window(), { { QStringLiteral("OK"), true, [&chosen] { chosen = true; } } },
                          lines.join(QLatin1Char('\n')), QStringLiteral("Title"));
    MessageDialog *dialog = openDialog(small.window());
    ASSERT_NE(dialog, nullptr);
    QTest::qWait(260);
    OverlayRoute *route = RootNavigator::of(small.window())->topRoute();
    QWidget *card = dialog->parentWidget();
    // Climbs to the ancestor that is a direct child of the route. geometry() is relative to the
    // parent, so only at that level can it be compared with the route's rectangle.
    while (card->parentWidget() != route)
        card = card->parentWidget();
    EXPECT_TRUE(route->rect().contains(card->geometry()));
    QLabel *label = messageLabel(dialog);
    ASSERT_NE(label, nullptr);
    // The label keeps the full height of its text although the card is limited to the window. The
    // message is scrolled, not squeezed.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));

    // Clicks on the scroll bar's track bring the button into view; a click on it there chooses it.
    MDButton *button = dialog->buttons().constFirst();
    // Maps the button's centre into the route's coordinates, the same ones the card's geometry
    // uses. A button scrolled out of view has its centre outside the card.
    const auto buttonShows = [&] {
        return card->geometry().contains(button->mapTo(route, button->rect().center()));
    };
    // Makes sure that scrolling is needed; otherwise the loop below would end at once and prove
    // nothing.
    EXPECT_FALSE(buttonShows());
    auto *scroll = dialog->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The limit of 40 turns ends the loop when scrolling has no effect, and the assertion after it
    // then fails instead of the test hanging.
    for (int turn = 0; turn < 40 && !buttonShows(); ++turn) {
        // Aims at the lower end of the track: for a bar 10 wide and 300 high the point is (5,
        // 286).
        window_input::click(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(buttonShows());
    window_input::click(button);
    await(std::move(task));
    EXPECT_TRUE(chosen);
}

// Paths are set before each call and handed out in place of a picker, which is why a null parent
// window is enough here.
TEST(FileDialogsSeamTest, TestSeamAnswersTheNextPicker)
{
    testing_support::TempFolder folder;
    const QString a = folder.filePath(QStringLiteral("a.txt"));
    const QString b = folder.filePath(QStringLiteral("b.txt"));
    for (const QString &path : { a, b }) {
        QFile file(path);
        // Opening for writing creates the file, so the paths given to the picker exist on disk.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogs::setNextPaths({ a, b });
    EXPECT_EQ(await(FileDialogs::pickFiles(nullptr, {}, {}, true)).size(), 2);
    FileDialogs::setNextPaths({ a, b });
    // Two paths are on offer but the last argument forbids a multiple choice, so the first path
    // alone comes back.
    EXPECT_EQ(await(FileDialogs::pickFiles(nullptr, {}, {}, false)), QStringList { a });
    FileDialogs::setNextPaths({});
    // With no path set, saving gives an empty string: the suggested name "x.pdf" is not used as an
    // answer.
    EXPECT_EQ(await(FileDialogs::saveFile(nullptr, {}, QStringLiteral("x.pdf"), {})), QString());
}

// A sheet content that wants a height (and more when it expands).
QWidget *sheetContent(int height, QSizePolicy::Policy vertical = QSizePolicy::Preferred)
{
    auto *content = new QLabel(QStringLiteral("editor"));
    content->setMinimumHeight(height);
    content->setSizePolicy(QSizePolicy::Preferred, vertical);
    return content;
}

// By default a new sheet takes the place of the open one, and with showOnTopOfPreviousDialog it is
// stacked above it. The number of routes goes 1, 1, 2, 1.
TEST(ModalSheetTest, SheetsReplaceOrStackAndEscapeClosesTheTopOne)
{
    TestWindow window(QSize(1000, 700));
    RootNavigator *navigator = RootNavigator::of(window.window());
    auto first = showPlatformModalBottomSheet(window.window(), [](QWidget *) { return sheetContent(200); });
    ASSERT_EQ(navigator->routes().size(), 1);
    auto second = showPlatformModalBottomSheet(window.window(), [](QWidget *) { return sheetContent(200); });
    // Nothing here closed the first sheet, so this wait ends because opening the second one
    // completed the first one's task.
    await(std::move(first)); // replaced
    ASSERT_EQ(navigator->routes().size(), 1);

    auto third = showPlatformModalBottomSheet(window.window(), [](QWidget *) { return sheetContent(200); },
                                              { .showOnTopOfPreviousDialog = true });
    ASSERT_EQ(navigator->routes().size(), 2);
    // Goes to the top route, so the third sheet closes and the second stays open beneath it.
    QTest::keyClick(navigator->topRoute(), Qt::Key_Escape);
    await(std::move(third));
    EXPECT_EQ(navigator->routes().size(), 1);

    // The content closes its sheet with a result.
    QWidget *content = navigator->topRoute()->content();
    // The content finds the route around it and closes it with a value, which the task then hands
    // to whoever awaits the sheet.
    OverlayRoute::of(content)->close(QStringLiteral("saved"));
    EXPECT_EQ(await(std::move(second)).toString(), QStringLiteral("saved"));
}

// Compares a sheet that takes its height from the window with one of fixed size, and the reaction
// to outside clicks without and with dismissByClickOutside.
TEST(ModalSheetTest, SizeAndClicksOutside)
{
    TestWindow window(QSize(1000, 700));
    RootNavigator *navigator = RootNavigator::of(window.window());

    auto tall = showPlatformModalBottomSheet(
        window.window(), [](QWidget *) { return sheetContent(100, QSizePolicy::Expanding); });
    QWidget *tallBox = navigator->topRoute()->content();
    // The box moves while it slides in, so its geometry is read once it has reached its final top
    // edge.
    ASSERT_TRUE(waitUntil([&] { return tallBox->y() == 60; }, 3000)); // slid in
    QRect box = tallBox->geometry();
    EXPECT_EQ(box.width(), 870);
    EXPECT_EQ(box.top(), 60);
    // QRect::bottom() is top plus height minus one, hence the + 1. The box ends at 640 and is 580
    // high, with 60 pixels free above and below.
    EXPECT_EQ(box.bottom() + 1, 700 - 60);
    QTest::mouseClick(navigator->topRoute(), Qt::LeftButton, {}, QPoint(10, 10)); // outside: nothing
    EXPECT_TRUE(navigator->canPop());
    navigator->pop();
    await(std::move(tall));

    auto fixed = showPlatformModalBottomSheet(
        window.window(), [](QWidget *) { return sheetContent(100); },
        { .desktopDialogHeight = 400, .desktopDialogWidth = 500, .dismissByClickOutside = true });
    QWidget *fixedBox = navigator->topRoute()->content();
    // 150 is the space above a box 400 high that is centred in 700: (700 - 400) / 2.
    ASSERT_TRUE(waitUntil([&] { return fixedBox->y() == 150; }, 3000)); // slid in, centred
    box = fixedBox->geometry();
    // The content asks for a height of just 100; the fixed size given in the options decides.
    EXPECT_EQ(box.size(), QSize(500, 400));
    // Clicking inside must not close the sheet even though outside clicks do, or using the content
    // would dismiss it.
    QTest::mouseClick(navigator->topRoute(), Qt::LeftButton, {}, box.center()); // inside: nothing
    EXPECT_TRUE(navigator->canPop());
    QTest::mouseClick(navigator->topRoute(), Qt::LeftButton, {}, QPoint(10, 10)); // outside: closes
    await(std::move(fixed));
    EXPECT_FALSE(navigator->canPop());
}

} // namespace
