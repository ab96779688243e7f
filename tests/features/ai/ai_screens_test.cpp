/*
 * Checks the AI text lists, the route, the input field and the screens for asking, reading and
 * listing conversations. A screen test seeds the repository or sets the next answer, shows the
 * screen, waits for a condition, then acts through the widgets and looks at what was stored,
 * pushed, opened or popped. The screens react in the event loop, so the tests wait for a result
 * instead of reading it straight after an action. Dialogs are answered through
 * MessageDialogTestSeam, which has to be armed before the action that brings the dialog up.
 */
#include "ai_dialog_fixture.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/util/uuid_generator.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/route_arguments.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/ai/ai_answer_widgets.h"
#include "features/ai/ai_dialog_body.h"
#include "features/ai/ai_dialog_screen.h"
#include "features/ai/ai_history_rows.h"
#include "features/ai/ai_history_screen.h"
#include "features/ai/ai_input_components.h"
#include "features/ai/ai_rotating_views.h"
#include "features/ai/ai_screen.h"
#include "features/ai/first_letter_formatter.h"
#include "internal/app_routes.h"
#include "support/program_services.h"
#include "support/standing_still.h"
#include "support/window_input.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

using testing_support::await;

namespace {

// Joins folder and name without touching the disk. The callers check the result of save, so a
// picture that can't be written fails its test.
QString shot(const QString &name)
{
    return QDir(testing_support::screenshotFolder()).filePath(name);
}

class AiScreensTest : public AiDialogTest
{
protected:
    void TearDown() override
    {
        // The seam is static and outlives the test. A test that stops early at an ASSERT could
        // leave an answer armed, which would then reply to a dialog of the next test.
        MessageDialogTestSeam::clear();
        AiDialogTest::TearDown();
    }

    // Stores a conversation of one exchange and returns its id. The date passed in becomes the
    // changed date too, which lets a test decide the order in which conversations are listed.
    qint64 store(const QString &question, const QDateTime &changed,
                 const QString &answer = QStringLiteral("ok"), const QStringList &citations = {})
    {
        AiDialogData dialog({ AiResponseData { question, answer, citations } }, changed);
        dialog.uuid = newUuidV4();
        dialog.changedDate = changed;
        return await(repository->saveObject(dialog));
    }
};

// Records what the request field sends.
struct SendLog
{
    QStringList texts;
    // The callback holds a pointer to this log, so the log must outlive the field that calls it.
    // The tests declare the log first for that reason.
    AiInputField::SendCallback callback()
    {
        return [this](QWidget *, QString text, QPlainTextEdit *) { texts.append(text); };
    }
};

} // namespace

TEST(AiTextRotationTest, ASeededRotationNeverShowsTheSameTextTwiceInARowAndReachesEveryText)
{
    // Fixed seeds keep the run repeatable, and several of them make it unlikely that one lucky
    // order hides a repeat.
    for (const quint32 seed : { 1u, 7u, 42u, 2024u }) {
        SCOPED_TRACE(seed);
        AiTextRotation rotation(80, seed);
        // The starting text is on show before next is first called, so it counts as seen and as
        // the first one not to be repeated.
        QSet<int> seen { rotation.current() };
        int previous = rotation.current();
        // 2000 steps over 80 texts are 25 per text on average, enough for a text that is still
        // missing afterwards to point to a gap in the rotation.
        for (int i = 0; i < 2000; ++i) {
            const int next = rotation.next();
            ASSERT_NE(next, previous);
            ASSERT_GE(next, 0);
            ASSERT_LT(next, 80);
            seen.insert(next);
            previous = next;
        }
        EXPECT_EQ(seen.size(), 80);
    }
    // With two texts the rule against repeats leaves no choice: starting at 0, the next is 1 - 0 =
    // 1 and the one after that is 0 again.
    AiTextRotation two(2, 3);
    const int first = two.current();
    EXPECT_EQ(two.next(), 1 - first);
    EXPECT_EQ(two.next(), first);
}

TEST(AiTextsTest, EveryLanguageHasItsListsAndOthersTakeEnglish)
{
    for (const QString &code : { "en", "ru", "uk", "de", "es", "fr", "it", "ja", "pt" }) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(AiTexts::exampleQuestions(code).size(), 80);
        const qsizetype quotes = AiTexts::quotes(code).size();
        // The Russian and Ukrainian lists hold 30 quotes, the other seven languages 50.
        EXPECT_EQ(quotes, code == QLatin1String("ru") || code == QLatin1String("uk") ? 30 : 50);
    }
    // Dutch stands for a language without lists of its own, and the whole English list has to come
    // back for it.
    EXPECT_EQ(AiTexts::exampleQuestions(QStringLiteral("nl")),
              AiTexts::exampleQuestions(QStringLiteral("en")));
    EXPECT_EQ(AiTexts::exampleQuestions(QStringLiteral("en")).first(),
              QStringLiteral("What is the best VPN to access YouTube?"));
    // A fallback to English would pass the length checks above, so the first Japanese question is
    // also compared with the English one.
    EXPECT_NE(AiTexts::exampleQuestions(QStringLiteral("ja")).first(),
              AiTexts::exampleQuestions(QStringLiteral("en")).first());
}

TEST(AiRouteTest, ARequestReadsBackExactlyThroughTheRoute)
{
    const testing_support::ProgramServices program;
    // The router is built from the program's own routes, so the test covers the pattern that is
    // registered as well as the encoding.
    std::unique_ptr<AppRouter> router(AppRouter::createNewRouter(program.routes(), false));
    // These texts hold characters that mean something in a path or a query. The second one already
    // looks escaped: decoding it twice would turn the typed %2F into a slash and %25 into a bare
    // percent sign.
    const QList<QString> requests = {
        QStringLiteral("What is 1/2 of 50%?"),
        QStringLiteral("a%2Fb and %25 stay as typed"),
        QString::fromUtf8(
            "\"Quotes\" 'and' line\nbreaks\r\n\tand \u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430"),
        QStringLiteral("?#&=+ ~*()!"),
    };
    for (const QString &request : requests) {
        SCOPED_TRACE(request.toStdString());
        // The request has to fit in one path segment. The slash in "1/2", for example, can't stay
        // as it is, because a further slash would split the segment and the route would no longer
        // match.
        const QString location = AiDialogRouteArguments::location(std::nullopt, request);
        // One component: nothing but the Part's unreserved characters and escapes.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^/ai_dialog/[A-Za-z0-9\\-_.!~*'()%]+$"))
                        .match(location)
                        .hasMatch())
            << location.toStdString();
        const std::optional<RouteMatch> match = router->match(location);
        ASSERT_TRUE(match);
        const AiDialogRouteArguments arguments = AiDialogRouteArguments::from(*match);
        EXPECT_EQ(arguments.initialRequestString, request);
        // An id and a request travel in the same segment, so a request must not be taken for an id
        // as well.
        EXPECT_FALSE(arguments.id);
    }
    // An id is written as a small JSON object, which tells it apart from a request typed as plain
    // text, such as "12".
    EXPECT_EQ(AiDialogRouteArguments::location(12, std::nullopt), QStringLiteral("/ai_dialog/{\"id\":12}"));
    EXPECT_EQ(
        AiDialogRouteArguments::from(*router->match(AiDialogRouteArguments::location(12, std::nullopt))).id,
        12);
}

TEST(AiInputTest, TheFirstLetterIsUpperCasedOnePointForOne)
{
    // The length must not change, or the cursor would end up beside the wrong letter. The sharp s
    // becomes two letters in full upper case and is therefore left alone. A leading space counts
    // as the first character, so the word after it stays in lower case.
    const QList<std::pair<QString, QString>> cases = {
        { "", "" },
        { "hello world", "Hello world" },
        { "Already", "Already" },
        { " leading space", " leading space" },
        { QString::fromUtf8("\u00DF stays"), QString::fromUtf8("\u00DF stays") },
        { QString::fromUtf8("\u043f\u0440\u0438\u0432\u0435\u0442"),
          QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442") },
        { QString::fromUtf8("\u00e9t\u00e9"), QString::fromUtf8("\u00c9t\u00e9") },
        { "1st", "1st" },
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(FirstLetterFormatter::format(input), expected) << input.toStdString();

    SendLog log;
    AiInputField field(std::nullopt, std::nullopt, true, log.callback());
    field.resize(400, 60);
    field.show();
    // The keys arrive one at a time, so the text is corrected while typing goes on. Position 4
    // shows that the correction leaves the cursor behind the last letter instead of moving it to
    // the start.
    QTest::keyClicks(field.editor(), QStringLiteral("plan"));
    EXPECT_EQ(field.text(), QStringLiteral("Plan"));
    EXPECT_EQ(field.editor()->textCursor().position(), 4);
    // Deleting the first letter upper-cases the one that becomes first.
    QTextCursor cursor = field.editor()->textCursor();
    cursor.setPosition(0);
    cursor.deleteChar();
    EXPECT_EQ(field.text(), QStringLiteral("Lan"));
    field.editor()->clear();
    // Pasted text arrives as one change and not key by key, so it needs its own check.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
    field.editor()->paste();
    EXPECT_EQ(field.text(), QStringLiteral("Pasted text"));
}

TEST(AiInputTest, EnterSendsShiftEnterBreaksTheLineAndOtherEntersPassOn)
{
    struct Case
    {
        const char *name;
        QString text;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList sent;
        // An empty value means that the text is not checked, not that it has to be empty. The
        // Ctrl+Enter case uses this.
        QString textAfter;
    };
    const QList<Case> cases = {
        { "plain Enter sends untrimmed",
          "  Ask me  ",
          Qt::Key_Return,
          Qt::NoModifier,
          { "  Ask me  " },
          "  Ask me  " },
        { "Alt is not looked at", "Ask", Qt::Key_Return, Qt::AltModifier, { "Ask" }, "Ask" },
        { "blank: nothing, no line break", " \n ", Qt::Key_Return, Qt::NoModifier, {}, " \n " },
        { "Shift+Enter breaks the line", "Ask", Qt::Key_Return, Qt::ShiftModifier, {}, "Ask\n" },
        { "Ctrl+Enter is passed on", "Ask", Qt::Key_Return, Qt::ControlModifier, {}, "" },
        { "keypad Enter is passed on", "Ask", Qt::Key_Enter, Qt::KeypadModifier, {}, "Ask\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SendLog log;
        AiInputField field(std::nullopt, std::nullopt, true, log.callback());
        field.resize(400, 60);
        field.show();
        field.editor()->setPlainText(c.text);
        // setPlainText leaves the cursor at the start, where a line break would land in front of
        // the text instead of after it.
        field.editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(field.editor(), c.key, c.modifiers);
        EXPECT_EQ(log.texts, c.sent);
        // Shift+Enter in a Qt editor can insert a line separator where plain Enter starts a new
        // paragraph. Both are compared as a newline.
        if (!c.textAfter.isEmpty())
            EXPECT_EQ(field.text().replace(QChar::LineSeparator, QLatin1Char('\n')), c.textAfter);
    }
    // Key repeats are passed on; a disabled field ignores its send button.
    SendLog log;
    AiInputField field(std::nullopt, std::nullopt, false, log.callback());
    field.editor()->setPlainText(QStringLiteral("Ask"));
    // The direct call and the button are both tried, since either could bypass the disabled state.
    field.send();
    field.sendButton()->activate();
    // The last argument marks the event as an automatic repeat, as sent while a key is held down.
    // Were it a send key, holding Enter would send the same text over and over.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    EXPECT_FALSE(AiInputField::isSendKey(repeat));
    EXPECT_TRUE(log.texts.isEmpty());
}

// A tap acts a moment after the press; a field closed in that moment sends nothing and is not
// touched again.
TEST(AiInputTest, AFieldClosedRightAfterItsSendButtonIsClickedSendsNothing)
{
    QWidget window;
    window.resize(400, 80);
    SendLog log;
    // The field is a child of a window that outlives it, so there is still something to wait on
    // once the field is gone.
    auto *field = new AiInputField(std::nullopt, std::nullopt, true, log.callback(), &window);
    field->resize(400, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field->editor()->setPlainText(QStringLiteral("Ask"));
    window_input::click(field->sendButton());
    // The field goes away between the click and its delayed reaction. A reaction that still
    // reached for the field would use freed memory here.
    delete field;
    ASSERT_TRUE(testing_support::waitStandingStill(&window)) << "the tap's delayed reaction has run";
    EXPECT_TRUE(log.texts.isEmpty());
}

// The two lengths lie on either side of the limit: 300 characters still get size 24, one more
// drops to 15.
TEST(AiInputTest, LongRequestsAreShownSmaller)
{
    EXPECT_EQ(AiRequestHeader::fontSizeFor(QString(300, QLatin1Char('x'))), 24);
    EXPECT_EQ(AiRequestHeader::fontSizeFor(QString(301, QLatin1Char('x'))), 15);
}

TEST(AiInputTest, ThePickersCurrentEntryIsInertAndAnotherIsChosenOnce)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(300, 40, 560, 60);
    anchor->show();
    QList<AiPersonality> chosen;
    // Finds an entry in the topmost overlay. A closing picker may still have its widgets for a
    // while, so it counts as gone already; a null result therefore means that no open picker has
    // this entry.
    const auto entry = [&](int index) -> TapArea * {
        OverlayRoute *top = RootNavigator::of(&window)->topRoute();
        return top && !top->isClosing()
            ? top->findChild<TapArea *>(QStringLiteral("AiPersonalityEntry%1").arg(index))
            : nullptr;
    };
    // The last argument is the current personality, the one whose entry must do nothing.
    showAiPersonalityPicker(
        anchor, [&](AiPersonality p) { chosen.append(p); }, AiPersonality::geek);
    ASSERT_TRUE(testing_support::waitUntil([&] { return entry(0) != nullptr; }));
    entry(0)->activate();
    // A choice that should not happen can't be waited for, so the window is given time to settle
    // before the list is checked.
    ASSERT_TRUE(testing_support::waitStandingStill(&window));
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_NE(entry(0), nullptr) << "the picker stays open";
    EXPECT_TRUE(window.grab().save(shot(QStringLiteral("ai_personality_picker.png"))));

    entry(2)->activate();
    // The entry becomes null as soon as the picker starts to close. Comparing the whole list then
    // shows that the choice was reported once and not twice.
    ASSERT_TRUE(testing_support::waitUntil([&] { return entry(2) == nullptr; }));
    EXPECT_EQ(chosen, QList<AiPersonality> { AiPersonality::dude });
}

TEST_F(AiScreensTest, TheStartScreenShowsExamplesUntilAConversationIsStoredThenTheFiveNewest)
{
    {
        // The empty start is checked in its own scope, so this screen is destroyed before any
        // conversation is stored and can't react to the new ones.
        AiScreen screen(services());
        screen.resize(1000, 720);
        screen.show();
        ASSERT_TRUE(testing_support::waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
        ASSERT_NE(screen.body()->examples(), nullptr);
        EXPECT_FALSE(screen.body()->examples()->currentQuestion().isEmpty());
        EXPECT_TRUE(screen.body()->historyButton()->isHidden());
        EXPECT_TRUE(screen.grab().save(shot(QStringLiteral("ai_start_empty.png"))));
    }

    const QDateTime base(QDate(2024, 3, 1), QTime(9, 0));
    QList<qint64> ids;
    // Six conversations, one day apart, are one more than the screen lists. The last stored is the
    // newest, so the list runs from ids[5] down to ids[1] and ids[0] drops out.
    for (int i = 0; i < 6; ++i)
        ids.append(store(QStringLiteral("Question number %1 about planning the week ahead").arg(i),
                         base.addDays(i)));
    AiScreen screen(services());
    screen.resize(1000, 720);
    screen.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.body()->recentItems().size() == 5; }));
    QList<qint64> shown;
    for (AiHistoryItem *item : screen.body()->recentItems())
        shown.append(item->dialogId());
    EXPECT_EQ(shown, (QList<qint64> { ids[5], ids[4], ids[3], ids[2], ids[1] }));
    EXPECT_EQ(screen.body()->examples(), nullptr);
    EXPECT_FALSE(screen.body()->historyButton()->isHidden());
    // The picture is taken once nothing moves any more, so that it doesn't catch a half-finished
    // animation.
    ASSERT_TRUE(testing_support::waitStandingStill(&screen));
    EXPECT_TRUE(screen.grab().save(shot(QStringLiteral("ai_start_with_history.png"))));

    // A tap opens the stored conversation by its id.
    screen.body()->recentItems().first()->tapArea()->activate();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !pushed.isEmpty(); }));
    EXPECT_EQ(pushed.last(), QStringLiteral("/ai_dialog/{\"id\":%1}").arg(ids[5]));

    // Deleting every conversation but one, then the last one through its menu, brings the examples back.
    for (int i = 0; i < 5; ++i)
        await(repository->deleteAiDialogById(ids[i]));
    // The deletions went straight to the repository, so the event is sent to have the screen read
    // its conversations again.
    screen.bloc()->add(AiInitEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.body()->recentItems().size() == 1; }));
    // Button 1 is the refusal. Once the seam is no longer armed the dialog has been answered, and
    // the row must still be there.
    MessageDialogTestSeam::answerNextWithButton(1);
    screen.body()->recentItems().first()->menuRegion()->entries().first().action();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(screen.body()->recentItems().size(), 1) << "\"no\" changes nothing";
    // Button 0 confirms. The examples return because no conversation is left.
    MessageDialogTestSeam::answerNextWithButton(0);
    screen.body()->recentItems().first()->menuRegion()->entries().first().action();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.body()->examples() != nullptr; }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, QStringLiteral("Delete this chat"));
    EXPECT_TRUE(screen.body()->historyButton()->isHidden());
}

TEST_F(AiScreensTest, SendingFromTheStartScreenOpensTheConversationAndKeepsTheTextOnlyAfterAFailure)
{
    AiScreen screen(services());
    screen.resize(1000, 720);
    screen.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
    QPlainTextEdit *editor = screen.body()->inputBox()->field()->editor();
    editor->setPlainText(QStringLiteral("  how far is 5% of 1/2?  "));
    // The value that the opened conversation will hand back when it closes. True stands for a
    // failed first question, the same value the failing conversation in the next test closes with.
    nextResult = QVariant(true);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(testing_support::waitUntil([&] { return opened.size() == 1; }));
    // The route carries the trimmed text, while the editor keeps its spaces. The field itself
    // sends untrimmed, so the trimming happens between the field and the route.
    EXPECT_EQ(opened.first(),
              AiDialogRouteArguments::location(std::nullopt, QStringLiteral("how far is 5% of 1/2?")));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("  how far is 5% of 1/2?  "));

    // An empty result stands for a conversation that did not fail, so the second send clears the
    // editor.
    nextResult = QVariant();
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(testing_support::waitUntil([&] { return opened.size() == 2; }));
    EXPECT_TRUE(editor->toPlainText().isEmpty());
}

TEST_F(AiScreensTest, AFailedFirstQuestionClosesTheConversationWithTrueAndShowsTheNetworkError)
{
    fail();
    // The screen sends its first question by itself, so both the failure and the dialog's answer
    // have to be in place before it is created.
    MessageDialogTestSeam::answerNextWithButton(0);
    AiDialogScreen screen(services(), std::nullopt, QStringLiteral("Will this fail?"));
    screen.resize(1000, 720);
    screen.show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return !popped.isEmpty() && !MessageDialogTestSeam::isArmed(); }));
    // Exactly one pop is expected. Its value is what lets the start screen keep the typed text for
    // another try.
    EXPECT_EQ(popped, QList<QVariant> { QVariant(true) });
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, QStringLiteral("Network error"));
}

TEST_F(AiScreensTest, AConversationShowsMarkdownSourcesAndTheSaveButtonAndRawHtmlAsText)
{
    // The text refers to sources 1 and 2, once from inside a table cell, and leaves the third
    // unmentioned. The tags at the end check that HTML inside the Markdown is not interpreted.
    const QString markdown =
        QStringLiteral("Here is a comparison [2] of the options [1]:\n\n"
                       "| Plan | Price | Notes |\n|---|---|---|\n| Basic | 5 | good start [1] |\n| Pro | 12 "
                       "| more room |\n\n"
                       "```python\ndef plan(week):\n    return [day for day in week if day.free]\n```\n\n"
                       "Raw markup stays text: <b>bold?</b> <img src=\"file:///etc/hostname\"> <a "
                       "href=\"https://x.org\">x</a>\n");
    const QStringList citations { QStringLiteral("https://www.example.org/a"),
                                  QStringLiteral("https://docs.qt.io/b"),
                                  QStringLiteral("not a uri at all %%") };
    // Set before the screen exists, because opening it with a question sends the request at once.
    answer(markdown, citations);
    AiDialogScreen screen(services(), std::nullopt,
                          QStringLiteral("Which plan should I choose for my team?"));
    screen.resize(1100, 900);
    screen.show();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return screen.body() && screen.body()->shownExchangeCount() == 1; }));
    ASSERT_TRUE(testing_support::waitStandingStill(&screen));
    AiDialogBody *body = screen.body();
    EXPECT_TRUE(body->newChatButton()->isVisible());
    ASSERT_NE(body->saveButton(), nullptr);
    EXPECT_EQ(body->saveButton()->text(), QStringLiteral("Save to Files"));

    auto *viewer = body->entry(0)->findChild<AiMarkdownViewer *>();
    ASSERT_NE(viewer, nullptr);
    const QString plain = viewer->document()->toPlainText();
    // Tags read as HTML would turn into formatting or an image and vanish from the plain text.
    // Finding them here shows that they were kept as characters.
    EXPECT_TRUE(plain.contains(QStringLiteral("<b>bold?</b>"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("<img src=\"file:///etc/hostname\">")));
    auto *list = body->entry(0)->findChild<AiCitationsList *>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows().size(), 2); // the text names two of the three sources
    EXPECT_TRUE(screen.grab().save(shot(QStringLiteral("ai_conversation.png"))));

    // The saved state survives a further answer and moves to the new last exchange.
    body->saveButton()->tapArea()->activate();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.bloc()->state().isSaved; }));
    EXPECT_EQ(body->saveButton()->text(), QStringLiteral("Saved"));
    // The next answer has to be ready before Enter sends the follow-up question.
    answer(QStringLiteral("A short follow-up answer."));
    QPlainTextEdit *editor = body->inputBox()->field()->editor();
    editor->setPlainText(QStringLiteral("And for two people?"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(testing_support::waitUntil([&] { return body->shownExchangeCount() == 2; }));
    ASSERT_TRUE(testing_support::waitStandingStill(&screen));
    EXPECT_EQ(body->saveButton()->text(), QStringLiteral("Saved"));
    // The button is asked for again rather than kept in a variable, since its place changes with
    // the last exchange. It must now lie inside the second entry, at index 1.
    EXPECT_TRUE(body->entry(1)->isAncestorOf(body->saveButton()));
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_TRUE(screen.grab().save(shot(QStringLiteral("ai_conversation_follow_up.png"))));
}

// "Save to Files" clicked in the window: a long Japanese first question is saved under a name the
// file system takes; a save that fails says so and leaves the button ready for another try.
TEST_F(AiScreensTest, SaveToFilesKeepsLongNonLatinNamesWithinTheFileSystemAndReportsAFailure)
{
    // The sentence has 45 characters; three copies make 135, cut to 87. At three bytes per
    // character in UTF-8 that is 261 bytes, more than the 255 that common file systems allow for a
    // name.
    const QString question =
        QString::fromUtf8(
            "来週の予定と仕事の優先順位を整理して、毎日の習慣を続けるための計画を一緒に考えてください、")
            .repeated(3)
            .left(87);
    for (const bool failing : { false, true }) {
        SCOPED_TRACE(failing);
        failImport = failing;
        // Both passes share one fixture, so the record of the first save is emptied before the
        // second.
        imported.clear();
        answer(QStringLiteral("ok"));
        AiDialogScreen screen(services(), std::nullopt, question);
        screen.resize(1000, 720);
        screen.show();
        // The click below goes through the window, so the window has to be on the screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return screen.body() && screen.body()->saveButton() && screen.body()->saveButton()->isVisible();
        }));
        ASSERT_TRUE(testing_support::waitStandingStill(&screen));
        // Armed in the failing pass alone: a successful save shows no dialog here, and the answer
        // would stay armed.
        if (failing)
            MessageDialogTestSeam::answerNextWithButton(0);
        window_input::click(screen.body()->saveButton());
        if (!failing) {
            ASSERT_TRUE(testing_support::waitUntil([&] { return screen.bloc()->state().isSaved; }));
            ASSERT_EQ(imported.size(), 1);
            // The limit is counted in bytes, not characters, and the shortened name fills it
            // exactly. The display name is not a file name on disk and keeps the whole question.
            EXPECT_EQ(imported.first().first.fileName.toUtf8().size(), 255);
            EXPECT_EQ(imported.first().first.displayFileName, question + QStringLiteral(".md"));
            EXPECT_EQ(screen.body()->saveButton()->text(), QStringLiteral("Saved"));
        } else {
            ASSERT_TRUE(testing_support::waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
            EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, translate(QStringLiteral("error_title")));
            EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
                      translate(QStringLiteral("ai.save_failed")));
            // The label goes back to, or stays at, its first text, so the user can try again.
            EXPECT_EQ(screen.body()->saveButton()->text(), QStringLiteral("Save to Files"));
            EXPECT_TRUE(popped.isEmpty()); // the conversation stays open
        }
    }
}

TEST(AiCitationsTest, DomainsAndColoursOfTheSourceList)
{
    EXPECT_EQ(AiCitationsList::domainOf(QStringLiteral("https://www.example.org/a?b")),
              QStringLiteral("example.org"));
    EXPECT_EQ(AiCitationsList::domainOf(QStringLiteral("https://docs.qt.io/x")),
              QStringLiteral("docs.qt.io"));
    EXPECT_EQ(AiCitationsList::domainOf(QStringLiteral("not a uri %%")), QStringLiteral("not a uri %%"));
    EXPECT_EQ(AiCitationsList::domainOf(QStringLiteral("relative/path")), QString());
}

TEST_F(AiScreensTest, AStoredConversationShowsEveryExchangeFromTheTopWithTheScrollBarOnlyWhenNeeded)
{
    QString longAnswer;
    // Forty paragraphs in each of six exchanges are far more than 900 pixels can show, while the
    // single short answer of the other case fits.
    for (int line = 0; line < 40; ++line)
        longAnswer += QStringLiteral("Line %1 of a long answer [1].\n\n").arg(line);
    const struct
    {
        int exchanges;
        QString answer;
        bool scrolls;
    } cases[] = { { 6, longAnswer, true }, { 1, QStringLiteral("A short answer."), false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exchanges);
        QList<AiResponseData> responses;
        for (int i = 0; i < c.exchanges; ++i)
            responses.append(
                { QStringLiteral("Question %1?").arg(i), c.answer, { QStringLiteral("https://a.org") } });
        AiDialogData dialog(responses, clockNow);
        dialog.uuid = newUuidV4();
        dialog.changedDate = clockNow;
        const qint64 id = await(repository->saveObject(dialog));
        AiDialogScreen screen(services(), id, std::nullopt);
        screen.resize(1100, 900);
        screen.show();
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return screen.body() && screen.body()->shownExchangeCount() == c.exchanges; }));
        ASSERT_TRUE(testing_support::waitStandingStill(&screen));
        AiDialogBody *body = screen.body();
        QScrollBar *bar = body->scrollArea()->verticalScrollBar();
        EXPECT_EQ(body->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        // A stored conversation opens at its first exchange, not at the newest one.
        EXPECT_EQ(bar->value(), 0);
        for (int i = 0; i < c.exchanges; ++i) {
            EXPECT_TRUE(body->entry(i)->isVisible()) << i;
            const auto *viewer = body->entry(i)->findChild<AiMarkdownViewer *>();
            ASSERT_NE(viewer, nullptr);
            // Laid out for the width it shows at.
            EXPECT_EQ(int(viewer->document()->textWidth()), viewer->viewport()->width()) << i;
            // The viewer is as tall as its text needs at this width. A lower one would cut the
            // text off or scroll inside the conversation's own scroll area.
            EXPECT_EQ(viewer->height(), viewer->heightForWidth(viewer->width())) << i;
        }
    }
}

TEST_F(AiScreensTest, TheHistoryListsEveryConversationAndDeletesAfterAConfirmation)
{
    // The real time is used because the card's label is worded relative to the current day, and
    // one of the cards has to read "Today".
    const QDateTime now = QDateTime::currentDateTime();
    store(QStringLiteral("An older conversation about sourdough bread"), now.addDays(-2));
    const qint64 today =
        store(QStringLiteral("A conversation from today with a title far too long to fit on one "
                             "line of the history card, so that it is cut with an ellipsis"),
              now);
    AiHistoryScreen screen(services());
    screen.resize(900, 600);
    screen.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.cards().size() == 2; }));
    ASSERT_TRUE(testing_support::waitStandingStill(&screen));
    // The older conversation was stored first, so the first card shows that the list follows the
    // dates and not the order of storing.
    EXPECT_EQ(screen.cards().first()->dialogId(), today);
    EXPECT_TRUE(screen.cards().first()->dateLabel()->text().startsWith(QStringLiteral("Today, ")));
    EXPECT_EQ(screen.cards().first()->titleText()->shownLines().size(), 1);
    EXPECT_TRUE(screen.cards().first()->titleText()->shownLines().first().endsWith(QChar(0x2026)));
    EXPECT_TRUE(screen.grab().save(shot(QStringLiteral("ai_history.png"))));

    MessageDialogTestSeam::answerNextWithButton(0);
    // The second menu entry deletes all conversations, as the dialog's title confirms below; the
    // answer to its question was armed just before.
    screen.cards().first()->menuRegion()->entries().at(1).action();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.cards().isEmpty(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, QStringLiteral("Delete all chats"));
    // The cards could vanish from the view alone, so the repository is asked as well.
    EXPECT_TRUE(await(repository->getAiDialogTitles()).isEmpty());
}
