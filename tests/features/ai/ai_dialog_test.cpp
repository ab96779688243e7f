/*
 * Follows an AI conversation from the question to the saved file, and checks the citation
 * numbering and the file names made from a first question. A bloc is opened with a stored id, a
 * first question or neither; events are added, and the test waits until it is idle before it looks
 * at the state, the database and the fixture's records. Shown and stored answers carry renumbered
 * markers, while the live history keeps the service's own text. Answers must be queued before the
 * event that asks for them.
 */
#include "ai_dialog_fixture.h"
#include "core/domain/ai/citation_renumbering.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/ai/ai_dialog_bloc.h"

using testing_support::await;

namespace {

const QString a = QStringLiteral("https://a.org/x");
const QString b = QStringLiteral("https://b.org/y");

class AiDialogBlocTest : public AiDialogTest
{
protected:
    // The listener is attached before the init event is added, so the list also gets the first
    // change. The listener keeps the raw pointer, so the list has to outlive the bloc.
    std::unique_ptr<AiDialogBloc> open(std::optional<qint64> id, std::optional<QString> question,
                                       QList<AiDialogState> *states = nullptr)
    {
        auto bloc = std::make_unique<AiDialogBloc>(services(), id, std::move(question));
        if (states)
            bloc->listen(bloc.get(), [states](const AiDialogState &state) { states->append(state); });
        bloc->add(AiDialogInitEvent {});
        return bloc;
    }
    static bool settled(const AiDialogBloc &bloc) { return !bloc.isBusy(); }
    void waitFor(const AiDialogBloc &bloc)
    {
        // A failed assertion only leaves this helper: a time-out marks the test as failed, but the
        // test itself goes on.
        ASSERT_TRUE(testing_support::waitUntil([&] { return settled(bloc); }));
    }
};

} // namespace

TEST(CitationRenumbering, MarkersAreNumberedInTheOrderTheTextFirstNamesTheirSources)
{
    struct Case
    {
        QString text;
        QStringList citations;
        QString expectedText;
        QStringList expectedCitations;
    };
    // These 25 digits don't fit into a 64-bit integer, so the marker must stay as it is and not
    // wrap round to some valid number.
    const QString huge = QStringLiteral("[1234567890123456789012345]");
    // In the first row the text names source 2 first, so b becomes 1 and a becomes 2, and the
    // second [2] reuses 1. Markers outside the list, such as [0] or [3] with two sources, stay
    // unchanged, and sources the text never names are dropped. Equal sources share one number, so
    // [1][2] over a, a becomes [1][1]. A leading zero is read as the plain number and written back
    // without it.
    const QList<Case> cases = {
        { "x [2] y [2] z [1]", { a, b }, "x [1] y [1] z [2]", { b, a } },
        { "[0] and [3] stay, [1] moves", { a, b }, "[0] and [3] stay, [1] moves", { a } },
        { "no markers at all", { a, b }, "no markers at all", {} },
        { "one source twice [1][2]", { a, a }, "one source twice [1][1]", { a } },
        { huge + " [1]", { a }, huge + " [1]", { a } },
        { "[01] is one", { b }, "[1] is one", { b } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const AiResponseData data =
            renumberCitations(QStringLiteral("Q"), AiResponse { c.text, c.citations });
        EXPECT_EQ(data.requestString, QStringLiteral("Q"));
        EXPECT_EQ(data.responseString, c.expectedText);
        EXPECT_EQ(data.citations, c.expectedCitations);
    }
}

TEST_F(AiDialogBlocTest, AFirstQuestionIsAnsweredStoredAndAnnounced)
{
    ASSERT_TRUE(await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 2)));
    // The text names b before a, so the shown answer must swap the numbers and the citations.
    answer(QStringLiteral("B first [2], then A [1]."), { a, b });
    int announced = 0;
    QObject context;
    changes->listen(&context, [&](const DataChange &change) {
        if (change.touches(QVObjectType::aiDialog))
            ++announced;
    });
    QList<AiDialogState> states;
    auto bloc = open(std::nullopt, QStringLiteral("Where?"), &states);
    waitFor(*bloc);

    ASSERT_FALSE(states.isEmpty());
    // The first state the listener hears of already carries the personality stored as index 2.
    EXPECT_EQ(states.first().currentPersonality, AiPersonality::dude);
    // At least one state must show the question as loading while there is no answer yet.
    EXPECT_TRUE(std::any_of(states.begin(), states.end(), [](const AiDialogState &s) {
        return s.isLoading && s.initialRequestString == QStringLiteral("Where?") &&
            s.responseDataList.isEmpty();
    }));
    const AiDialogState last = bloc->state();
    EXPECT_FALSE(last.isLoading);
    ASSERT_EQ(last.responseDataList.size(), 1);
    EXPECT_EQ(last.responseDataList.first().responseString, QStringLiteral("B first [1], then A [2]."));
    EXPECT_EQ(last.responseDataList.first().citations, (QStringList { b, a }));
    EXPECT_EQ(announced, 1);
    // The live conversation goes on with the service's own text.
    EXPECT_EQ(bloc->history().last().content, QStringLiteral("B first [2], then A [1]."));

    const auto titles = await(repository->getAiDialogTitles());
    ASSERT_EQ(titles.size(), 1);
    // The title is the first question. The tuple's first element is the record's id, which the
    // next test uses to reopen the conversation.
    EXPECT_EQ(std::get<1>(titles.first()), QStringLiteral("Where?"));
}

TEST_F(AiDialogBlocTest, AReopenedConversationAsksWithItsStoredTextsAndUpdatesTheSameRecord)
{
    answer(QStringLiteral("First [1]."), { a });
    auto first = open(std::nullopt, QStringLiteral("One?"));
    waitFor(*first);
    // Destroying the first bloc leaves the database as the only place the reopened one can take
    // the conversation from.
    first.reset();
    const qint64 id = std::get<0>(await(repository->getAiDialogTitles()).first());
    const std::optional<AiDialogData> before = await(repository->getAiDialogById(id));
    ASSERT_TRUE(before);

    // Moves the clock on by an hour, so the update shows in the changed date while the creation
    // date has to stay.
    clockNow = clockNow.addSecs(3600);
    answer(QStringLiteral("Second."));
    auto reopened = open(id, std::nullopt);
    waitFor(*reopened);
    // Reopening brings back the stored answer without asking again; the two calls counted below
    // are the two questions.
    EXPECT_EQ(reopened->state().responseDataList.size(), 1);
    reopened->add(AiDialogSendRequestEvent { QStringLiteral("Two?") });
    waitFor(*reopened);

    ASSERT_EQ(calls->size(), 2);
    // The history holds only the earlier exchange, since the new question is passed separately as
    // the request. With a single source, renumbering leaves [1] as it is, so the stored text reads
    // like the original.
    EXPECT_EQ(calls->last().history,
              (QList<AiMessage> { AiMessage::user(QStringLiteral("One?")),
                                  AiMessage::assistant(QStringLiteral("First [1].")) }));
    const auto titles = await(repository->getAiDialogTitles());
    ASSERT_EQ(titles.size(), 1);
    const std::optional<AiDialogData> after = await(repository->getAiDialogById(id));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->uuid, before->uuid);
    EXPECT_EQ(after->creationDate.toSecsSinceEpoch(), before->creationDate.toSecsSinceEpoch());
    EXPECT_EQ(after->changedDate.toSecsSinceEpoch(), clockNow.toSecsSinceEpoch());
    EXPECT_EQ(after->responses.size(), 2);
}

TEST_F(AiDialogBlocTest, AFailedQuestionCountsAnErrorAndKeepsWhatIsShown)
{
    fail();
    auto bloc = open(std::nullopt, QStringLiteral("Hi?"));
    waitFor(*bloc);
    EXPECT_EQ(bloc->state().errorCounter, 1);
    EXPECT_TRUE(bloc->state().responseDataList.isEmpty());
    EXPECT_FALSE(bloc->state().isLoading);
    // A conversation whose first question fails leaves no record behind.
    EXPECT_TRUE(await(repository->getAiDialogTitles()).isEmpty());

    // One answer and one failure, used up in this order. Both questions are added without waiting
    // in between, so the bloc has to take them one after the other: the first gives the single
    // answer, the second raises the error count from 1 to 2.
    answer(QStringLiteral("Now it works."));
    fail();
    bloc->add(AiDialogSendRequestEvent { QStringLiteral("Again?") });
    bloc->add(AiDialogSendRequestEvent { QStringLiteral("More?") });
    waitFor(*bloc);
    EXPECT_EQ(bloc->state().errorCounter, 2);
    EXPECT_EQ(bloc->state().responseDataList.size(), 1);
}

TEST_F(AiDialogBlocTest, AbortingDropsTheQuestionOnItsWayAndStoresNothing)
{
    script->push_back({ std::nullopt, true });
    int announced = 0;
    QObject context;
    changes->listen(&context, [&](const DataChange &) { ++announced; });
    auto bloc = open(std::nullopt, QStringLiteral("Slow?"));
    // Wait until the client has been asked, as otherwise the abort would come before there is a
    // question to drop.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !calls->isEmpty(); }));
    // The gate opened next makes the scripted client throw. After an abort that exception must
    // count neither as an error nor as an answer, and nothing may be stored or announced.
    bloc->abortRequest();
    *hangGate = true;
    waitFor(*bloc);
    EXPECT_EQ(bloc->state().errorCounter, 0);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(await(repository->getAiDialogTitles()).isEmpty());
}

TEST_F(AiDialogBlocTest, ThePersonalityIsStoredAndShown)
{
    // Opened with neither an id nor a question, so no answer has to be scripted.
    auto bloc = open(std::nullopt, std::nullopt);
    bloc->add(AiDialogPersonalityChangedEvent { AiPersonality::american });
    waitFor(*bloc);
    EXPECT_EQ(bloc->state().currentPersonality, AiPersonality::american);
    EXPECT_EQ(await(settings->value(AppSettingKeys::aiPersonalityIndex)), 1);
}

TEST(AiDialogFileNames, NamesComeFromTheFirstQuestionAndStayPlainFileNames)
{
    struct Case
    {
        QString question;
        QString fileName;
        QString shownName;
    };
    const QString long150 = QString(150, QLatin1Char('w'));
    // The text is trimmed and ends at the first full stop or question mark, and at 100 characters
    // at the latest. In the file name, spaces, tabs, slashes, backslashes and colons become
    // underscores, while the shown name keeps them. "../../x" and ".hidden" start with a full
    // stop, so nothing is left: the file is called ai_chat and the shown name is just the ending.
    const QList<Case> cases = {
        { "  How do I plan my week? And more.", "How_do_I_plan_my_week.md", "How do I plan my week.md" },
        { long150, QString(100, QLatin1Char('w')) + ".md", QString(100, QLatin1Char('w')) + ".md" },
        { "../../x", "ai_chat.md", ".md" },
        { "a/b", "a_b.md", "a/b.md" },
        { ".hidden", "ai_chat.md", ".md" },
        { "x:y", "x_y.md", "x:y.md" },
        { "tab\there", "tab_here.md", "tab\there.md" },
        { "back\\slash", "back_slash.md", "back\\slash.md" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        const AiDialogBloc::FileNames names = AiDialogBloc::fileNamesFor(c.question);
        EXPECT_EQ(names.fileName, c.fileName);
        EXPECT_EQ(names.shownName, c.shownName);
    }

    // File systems take at most 255 bytes: long questions in scripts of 3 or 4 bytes a character
    // are cut between characters, the shown name keeps its 100 characters.
    const QString japanese =
        QString::fromUtf8(
            "来週の予定と仕事の優先順位を整理して、毎日の習慣を続けるための計画を一緒に考えてください、")
            .repeated(3)
            .left(87);
    // The single letter in front shifts the emoji, which take two units each, so that the limit of
    // 100 units falls in the middle of one.
    const QString emoji = QStringLiteral("a") + QString::fromUtf8("🌱").repeated(60);
    // The ending takes 3 of the 255 bytes and leaves 252, which is 84 characters of 3 bytes. In
    // the mixed text a group has 8 bytes: 31 groups make 248, one more character of 3 bytes makes
    // 251, and the next no longer fits, so the name has 254. The emoji name is cut by the 100
    // units instead: one letter and 49 whole emoji, 200 bytes with the ending.
    const std::pair<QString, int> longNames[] = {
        { japanese, 84 * 3 + 3 },
        { QString::fromUtf8("完").repeated(150), 84 * 3 + 3 },
        { QString::fromUtf8("完完ü").repeated(40), 31 * 8 + 3 + 3 }, // 3, 3 and 2 bytes
        { emoji, 1 + 49 * 4 + 3 }, // 100 units would end inside a character
    };
    for (const auto &[question, expectedBytes] : longNames) {
        SCOPED_TRACE(question.toStdString());
        const AiDialogBloc::FileNames names = AiDialogBloc::fileNamesFor(question);
        const QByteArray bytes = names.fileName.toUtf8();
        EXPECT_EQ(bytes.size(), expectedBytes);
        EXPECT_TRUE(names.fileName.endsWith(QLatin1String(".md")));
        // Decoding puts a replacement character in place of a broken sequence, so a name cut
        // inside a character wouldn't come back equal.
        EXPECT_EQ(QString::fromUtf8(bytes), names.fileName); // no half of a character
        // Without its ending, the name must be an unchanged start of the question, as these texts
        // hold nothing that gets replaced.
        EXPECT_TRUE(question.startsWith(names.fileName.chopped(3)));
        // Comparing 98 units, not 100, leaves room for a cut just before a character that would
        // cross the limit.
        EXPECT_TRUE(names.shownName.startsWith(question.left(98)));
        EXPECT_LE(names.shownName.size(), 100 + 3);
    }
}

TEST_F(AiDialogBlocTest, SavingWritesTheMarkdownByteForByteImportsItAndRemovesTheTemporaryFile)
{
    // Both answers are queued up front, one for the opening question and one for the second.
    answer(QStringLiteral("Answer one [1]."), { a });
    answer(QStringLiteral("Answer two."));
    auto bloc = open(std::nullopt, QStringLiteral("a/b: what? yes"));
    waitFor(*bloc);
    bloc->add(AiDialogSendRequestEvent { QStringLiteral("Second") });
    waitFor(*bloc);
    int resources = 0;
    QObject context;
    changes->listen(&context, [&](const DataChange &change) {
        if (change.touches(QVObjectType::resource))
            ++resources;
    });
    bloc->add(AiDialogSaveToFileEvent {});
    waitFor(*bloc);

    ASSERT_EQ(imported.size(), 1);
    // The question is written in full here, although the file name stops at its question mark. A
    // source follows its answer after two blank lines as its number and address; an answer without
    // sources just ends in four line breaks.
    const QByteArray expected = "`Question`\n## a/b: what? yes\n\n`Response`\nAnswer one [1].\n\n\n[1] " +
        a.toUtf8() + "\n\n\n`Question`\n## Second\n\n`Response`\nAnswer two.\n\n\n\n";
    EXPECT_EQ(imported.first().second.toStdString(), expected.toStdString());
    const PlatformFileData file = imported.first().first;
    // The slash, the colon and each space become one underscore, so the colon with its space gives
    // two in a row.
    EXPECT_EQ(file.fileName, QStringLiteral("a_b__what.md"));
    EXPECT_EQ(file.displayFileName, QStringLiteral("a/b: what.md"));
    EXPECT_EQ(QFileInfo(*file.path).absolutePath(), QDir(temporary()).absolutePath());
    // The import callback has already read the content, so the file must be gone by the time the
    // bloc is idle.
    EXPECT_FALSE(QFile::exists(*file.path));
    EXPECT_TRUE(bloc->state().isSaved);
    // Counted by the listener above: one saved file gives one announced resource change.
    EXPECT_EQ(resources, 1);

    // Still saved after a further answer.
    answer(QStringLiteral("Three."));
    bloc->add(AiDialogSendRequestEvent { QStringLiteral("Third") });
    waitFor(*bloc);
    EXPECT_TRUE(bloc->state().isSaved);
}

TEST_F(AiDialogBlocTest, HostileQuestionsAreSavedInsideTheTemporaryFolderAndAFailedSaveIsCounted)
{
    // Questions whose raw text would lead out of the folder, into a subfolder or to a hidden file
    // if it were used as a path.
    for (const QString &question : { QStringLiteral("../../x"), QStringLiteral("a/b"),
                                     QStringLiteral(".hidden"), QStringLiteral("x:y") }) {
        SCOPED_TRACE(question.toStdString());
        // Emptied in each round, so first() is the file of the question at hand.
        imported.clear();
        answer(QStringLiteral("ok"));
        auto bloc = open(std::nullopt, question);
        waitFor(*bloc);
        bloc->add(AiDialogSaveToFileEvent {});
        waitFor(*bloc);
        ASSERT_EQ(imported.size(), 1);
        // Compares the folder the path really resolves to, so a name with a separator or a step
        // upwards would show.
        EXPECT_EQ(QFileInfo(*imported.first().first.path).absolutePath(), QDir(temporary()).absolutePath());
        EXPECT_FALSE(imported.first().first.fileName.startsWith(QLatin1Char('.')));
    }
    // The temporary folder lies directly in this one, so a file named after x that was written one
    // level too high would be found here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("x")).size(),
              0);

    failImport = true;
    answer(QStringLiteral("ok"));
    auto bloc = open(std::nullopt, QStringLiteral("Fine"));
    waitFor(*bloc);
    bloc->add(AiDialogSaveToFileEvent {});
    waitFor(*bloc);
    EXPECT_FALSE(bloc->state().isSaved);
    // A failed save has its own counter, so it can be told apart from a failed question, and
    // errorCounter stays 0.
    EXPECT_EQ(bloc->state().saveFailureCounter, 1);
    EXPECT_EQ(bloc->state().errorCounter, 0);
}
