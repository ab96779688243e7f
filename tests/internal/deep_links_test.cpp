// Links from other programs: what is accepted, what each command does, the page title's limits and
// the per-user socket of later starts.
#include "core/common/platform/widget_manager.h"
#include "core/common/qv_exception.h"
#include "core/presentation/deep_links/page_title_fetcher.h"
#include "core/presentation/deep_links/x_callback_url.h"
#include "internal/app/program_application.h"
#include "internal/deep_links/deep_link_server.h"
#include "internal/deep_links/deep_links_wiring.h"
#include "internal/deep_links/x_callback_url_manager.h"
#include "support/lists_database_fixture.h"
#include "support/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>

using testing_support::await;
using testing_support::TempFolder;
using testing_support::waitUntil;

namespace {

// Taking the commands from the parser's own list means a command added there is covered without a
// change here. The unknown parameter x is let through, so extra parameters do not make a link
// invalid.
TEST(XCallbackUrl, AcceptsKnownCommandsAndFormDecodesValues)
{
    for (const QString &command : XCallbackUrl::commands()) {
        const auto url = XCallbackUrl::parse("quorvel://" + command + "?x=1");
        ASSERT_TRUE(url) << command.toStdString();
        EXPECT_EQ(url->command, command);
    }
    // Escapes are decoded after the query is split and after a plus has become a space. So %26
    // gives an ampersand inside the title instead of starting a new parameter, and a%2Bb keeps its
    // plus. The command is folded to lower case, TRUE is read without regard to case, and the
    // first of two titles wins.
    const auto url = XCallbackUrl::parse(
        "quorvel://ADD_TASK?title=Buy+milk%20%26+eggs&memo=a%2Bb&favorite=TRUE&title=second");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->command, "add_task");
    EXPECT_EQ(url->value("title"), "Buy milk & eggs");
    EXPECT_EQ(url->value("memo"), "a+b");
    EXPECT_EQ(url->flag("favorite"), true);
    // A flag has three outcomes: "yes" is neither true nor false, so it reads as absent, not as
    // false.
    EXPECT_EQ(XCallbackUrl::parse("quorvel://add_task?favorite=yes")->flag("favorite"), std::nullopt);
    // One slash between the command and the query is tolerated. Hyphen, underscore and dot are
    // allowed inside an identifier; the refusals below show that a double dot is a different
    // matter when it comes with a slash.
    EXPECT_EQ(XCallbackUrl::parse("quorvel://open_task/?uuid=a-b_c.d")->value("uuid"), "a-b_c.d");
}

TEST(XCallbackUrl, RefusesOtherSchemesUnknownCommandsAndIdentifiersThatAreNotOneSegment)
{
    // The scheme is matched by exact case, unlike the command. The identifier rows show the check
    // working on the decoded value: %2F, %3F and %23 are refused as the separators they stand for,
    // and %25 because the percent sign left behind could form a new escape once the identifier is
    // put into a location. The uuid must not be empty when it is given, and projectUuid and
    // contextUuid follow the same rule.
    const char *refused[] = {
        "http://add_task?title=x",
        "Quorvel://add_task",
        "quorvel:add_task",
        "quorvel://",
        "quorvel://delete_everything?uuid=1",
        "quorvel://open_project?uuid=",
        "quorvel://open_project?uuid=../../etc",
        "quorvel://open_project?uuid=a%2Fb",
        "quorvel://open_project?uuid=a%3Fb",
        "quorvel://open_project?uuid=a%23b",
        "quorvel://open_project?uuid=a%25b",
        "quorvel://open_project?uuid=a%0Ab",
        "quorvel://add_task?projectUuid=x%2F..",
        "quorvel://add_task?contextUuid=%00",
    };
    for (const char *text : refused) {
        QString refusal;
        EXPECT_FALSE(XCallbackUrl::parse(QString::fromUtf8(text), &refusal)) << text;
        // The reason names no value of the link.
        EXPECT_FALSE(refusal.contains("etc") || refusal.contains("..")) << refusal.toStdString();
    }
    // The value alone fills the whole allowance, so with the 25 characters before it the link is
    // over the limit whether or not the limit itself is still allowed.
    EXPECT_FALSE(XCallbackUrl::parse("quorvel://add_task?title=" + QString(XCallbackUrl::maxLength, 'a')));
}

// The manager ----------------------------------------------------------------------------------

// The messages of the links' log category while it lives.
class LinkLog
{
public:
    // Qt has one message handler for the whole process, so from here on messages of other
    // categories are swallowed too, not passed on. Objects of this class must end in the reverse
    // order of their creation, or an outdated handler is put back.
    LinkLog() { m_previous = qInstallMessageHandler(&keep); }
    ~LinkLog()
    {
        qInstallMessageHandler(m_previous);
        // The list is shared by all instances, so it is emptied here to let the next one start
        // from nothing.
        lines().clear();
    }
    static QStringList &lines()
    {
        // Qt accepts only a plain function as handler, which has no object to write to. That is
        // why the messages are kept in a static list.
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // The category may be null, so it is tested before it is compared.
        if (context.category && QByteArrayView(context.category) == "qv.links")
            lines().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

// Stands in for the program around the manager: each dependency is a lambda that writes down what
// it was asked to do or answers from a field the test sets. The lambdas hold this object's
// address, so it must not be copied or moved. The manager is the last member, so the fields its
// lambdas use are built before it and destroyed after it.
struct LinkRecorder
{
    bool navigatorReady = true;
    QStringList went;
    QStringList objects;
    QStringList cards;
    QStringList toggled;
    QStringList missing;
    int toldNotFound = 0;
    QList<EditorRequest> editors;
    // Empty until the question is asked, which keeps "never asked" apart from "asked about no
    // files".
    std::optional<QStringList> askedFor;
    XCallbackUrlManager::FilesChoice choice = XCallbackUrlManager::FilesChoice::createTask;
    QHash<QString, QString> pageTitles;
    QStringList fetched;
    QStringList shownMemos;
    // The real fetch in place of the canned titles.
    std::function<QCoro::Task<std::optional<QString>>(QUrl)> fetchPageTitle;
    XCallbackUrlManager manager { XCallbackUrlManager::Dependencies {
        .navigatorReady = [this] { return navigatorReady; },
        .go = [this](QString location) { went.append(location); },
        .openObject = [this](QString location) { objects.append(location); },
        .showTaskCard = [this](QString uuid) { cards.append(uuid); },
        .objectExists = [this](QString, QString uuid) -> QCoro::Task<bool> {
            co_return !missing.contains(uuid);
        },
        .tellNotFound = [this] { ++toldNotFound; },
        .toggleTaskCompletion = [this](QString uuid) -> QCoro::Task<> {
            toggled.append(uuid);
            co_return;
        },
        .openTaskEditor = [this](EditorRequest request) { editors.append(request); },
        .askForFiles = [this](QStringList names, bool) -> QCoro::Task<XCallbackUrlManager::FilesChoice> {
            askedFor = names;
            co_return choice;
        },
        .storeFiles = {},
        .defaultEndTime = []() -> QCoro::Task<QDateTime> {
            // Only the time of day of this value should reach an editor. The odd year, and the
            // seconds and milliseconds of the current time given below, would show up in an end
            // date that took the wrong part of either: "today" must come out as 14 December 2026,
            // 23:00 sharp.
            co_return QDateTime(QDate(2000, 1, 1), QTime(23, 0));
        },
        .now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15, 500)); },
        .pageTitle = [this](QUrl url) -> QCoro::Task<std::optional<QString>> {
            // Once a test sets the real fetch, the canned titles are bypassed and nothing is added
            // to the fetched list.
            if (fetchPageTitle)
                co_return co_await fetchPageTitle(url);
            // The number of memos shown so far is written into the entry, so a test can prove the
            // order of showing and fetching, not just that both happened.
            fetched.append(url.toString() + " after " + QString::number(shownMemos.size()) + " shown");
            co_return pageTitles.contains(url.toString()) ? std::optional(pageTitles.value(url.toString()))
                                                          : std::nullopt;
        },
        .memoEditorShown = [this](QString memo) -> QCoro::Task<bool> {
            // An editor is recognised by its memo text alone, so tests that rely on the count
            // should give each editor a different memo.
            const bool shown = std::any_of(editors.begin(), editors.end(),
                                           [&](const EditorRequest &editor) { return editor.memo == memo; });
            if (shown)
                shownMemos.append(memo);
            co_return shown;
        },
        .replaceMemo =
            [this](QString previous, QString memo) {
                // Replacement also goes by text: an editor whose memo no longer equals the
                // previous one is left as it is.
                for (EditorRequest &editor : editors) {
                    if (editor.memo == previous)
                        editor.memo = memo;
                }
            },
        .updateWidgets = {},
        .waitStepMs = 1,
        .waitSteps = 20,
    } };

    // Waits until the link is fully dealt with, so a test can look at the recorded lists straight
    // away. An exception from the manager comes out of this call, which the tests of refused links
    // depend on.
    void handle(const QString &link) { await(manager.handleAppUri(link)); }
};

TEST(XCallbackUrlManager, AddTaskOpensTheEditorWithTheLinksValues)
{
    LinkRecorder links;
    links.handle("quorvel://add_task?title=Call%20Anna");
    ASSERT_EQ(links.editors.size(), 1);
    // The whole request is compared, so a field the link did not mention must still have its
    // default. Without a projectUuid the task goes to the project "1_step_actions".
    EditorRequest expected;
    expected.projectUuid = "1_step_actions";
    expected.title = "Call Anna";
    EXPECT_EQ(links.editors[0], expected);

    // file_action without files is the same.
    links.handle("quorvel://file_action?title=Call%20Anna");
    EXPECT_EQ(links.editors[1], expected);

    links.handle(
        "quorvel://add_task?title=t&favorite=TRUE&projectUuid=p1&contextUuid=c1&endDate=today&memo=m");
    // A reference into the list, so it is read completely before the next link appends an editor
    // and may move the elements.
    const EditorRequest &full = links.editors[2];
    EXPECT_TRUE(full.isFavorite);
    EXPECT_EQ(full.projectUuid, "p1");
    EXPECT_EQ(full.contextUuid, "c1");
    // The day comes from the current time and the hour from the default end time: 14 December with
    // 23:00. "tomorrow" below adds one day to that.
    EXPECT_EQ(full.endDate, QDateTime(QDate(2026, 12, 14), QTime(23, 0)));
    EXPECT_TRUE(full.showMemo);
    EXPECT_EQ(full.memo, "m");
    links.handle("quorvel://add_task?endDate=tomorrow");
    EXPECT_EQ(links.editors[3].endDate, QDateTime(QDate(2026, 12, 15), QTime(23, 0)));
    links.handle("quorvel://add_task?endDate=2026-12-24T18:00:00Z");
    // The trailing Z marks UTC, and the editor gets the same moment in local time, so the expected
    // value is converted instead of written out for one time zone.
    EXPECT_EQ(links.editors[4].endDate, QDateTime(QDate(2026, 12, 24), QTime(18, 0), Qt::UTC).toLocalTime());
    // The comparison is exact: "Today" is read as a date, which fails, and nothing opens; the log
    // says why.
    const LinkLog log;
    EXPECT_THROW(links.handle("quorvel://add_task?endDate=Today"), QVException);
    // Five editors came from the links before; the failed date is found before a sixth is opened.
    EXPECT_EQ(links.editors.size(), 5);
    EXPECT_EQ(LinkLog::lines().filter("endDate").size(), 1);
}

TEST(XCallbackUrlManager, TheMemosPageTitleLeadsTheMemoUnlessItIsInItAlready)
{
    LinkRecorder links;
    // Only this address has a title. The first memo lacks the word "Recipe" and gets it as a line
    // of its own in front; the second already contains it and stays unchanged; the third address
    // has no title, so its memo stays as well.
    links.pageTitles.insert("https://example.org/a", "Recipe");
    links.handle("quorvel://add_task?memo=see+https://example.org/a");
    links.handle("quorvel://add_task?memo=Recipe:+https://example.org/a");
    links.handle("quorvel://add_task?memo=https://example.org/unknown");
    ASSERT_EQ(links.editors.size(), 3);
    EXPECT_EQ(links.editors[0].memo, "Recipe\nsee https://example.org/a");
    EXPECT_EQ(links.editors[1].memo, "Recipe: https://example.org/a");
    EXPECT_EQ(links.editors[2].memo, "https://example.org/unknown");
    // Each title is asked for only once its editor is on screen.
    EXPECT_EQ(links.fetched,
              QStringList({ "https://example.org/a after 1 shown", "https://example.org/a after 2 shown",
                            "https://example.org/unknown after 3 shown" }));
}

TEST(XCallbackUrlManager, AMemoNamingALocalAddressSendsNothingThere)
{
    // A local service that must never hear from a link.
    QTcpServer listener;
    // Port 0 lets the system choose a free port, so parallel runs do not collide.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [&] {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            ++connections;
            socket->deleteLater();
        }
    });
    LinkRecorder links;
    // The real fetch with its own host check takes the place of the canned one, so a request that
    // slipped through would truly reach the listener above.
    links.fetchPageTitle = [](QUrl url) { return PageTitleFetcher::fetch(url, 2000); };
    const QString port = QString::number(listener.serverPort());
    // Four spellings of the same machine: the plain address, the name, the IPv4 address wrapped in
    // IPv6, and the short form that expands to 127.0.0.1. A check that compared only text would
    // miss some of them.
    for (const QString &host : { QStringLiteral("127.0.0.1"), QStringLiteral("localhost"),
                                 QStringLiteral("[::ffff:127.0.0.1]"), QStringLiteral("127.1") }) {
        const QString memo = "see http://" + host + ":" + port + "/secret-admin-action";
        // The memo is percent-encoded so that its spaces, colons and slashes survive the form
        // decoding and the comparison below can be exact.
        links.handle("quorvel://add_task?title=x&memo=" + QString::fromLatin1(QUrl::toPercentEncoding(memo)));
        EXPECT_EQ(links.editors.last().memo, memo);
    }
    // New connections are reported through the event loop, so it runs a little longer to let a
    // late one be counted before the zero is believed.
    QTest::qWait(100);
    EXPECT_EQ(connections, 0);
}

TEST(XCallbackUrlManager, OpenAndCompleteCommands)
{
    LinkRecorder links;
    links.handle("quorvel://open_projects");
    links.handle("quorvel://open_dailyplan");
    // Without a uuid there is nothing to open, and the link passes without an error or an entry in
    // the lists; complete_task below behaves the same. The repeated p1 link, by contrast, is
    // carried out twice, since equal links are not merged.
    links.handle("quorvel://open_project");
    links.handle("quorvel://open_project?uuid=p1");
    links.handle("quorvel://open_project?uuid=p1");
    links.handle("quorvel://open_folder?uuid=f1");
    links.handle("quorvel://open_task?uuid=t1");
    links.handle("quorvel://complete_task?uuid=t2");
    links.handle("quorvel://complete_task");
    EXPECT_EQ(links.went, (QStringList { "/projects", "/daily_plan" }));
    EXPECT_EQ(links.objects, (QStringList { "/project/p1", "/project/p1", "/folder/f1" }));
    EXPECT_EQ(links.cards, QStringList { "t1" });
    EXPECT_EQ(links.toggled, QStringList { "t2" });
}

TEST(XCallbackUrlManager, ALinkToWhatIsNotStoredSaysSoAndOpensNothing)
{
    LinkRecorder links;
    links.missing = { "gone" };
    const LinkLog log;
    // Four commands share one rule: the object is looked up first, and a miss gives one message to
    // the user and one line in the log, hence four of each.
    for (const char *command : { "open_task", "open_project", "open_context", "open_folder" })
        links.handle(QStringLiteral("quorvel://%1?uuid=gone").arg(QLatin1String(command)));
    EXPECT_TRUE(links.cards.isEmpty());
    EXPECT_TRUE(links.objects.isEmpty());
    EXPECT_EQ(links.toldNotFound, 4);
    EXPECT_EQ(LinkLog::lines().filter("names nothing stored").size(), 4);
    // Without a screen to say it on, only the log has it.
    links.navigatorReady = false;
    links.handle("quorvel://open_task?uuid=gone");
    EXPECT_EQ(links.toldNotFound, 4);
    EXPECT_EQ(LinkLog::lines().filter("names nothing stored").size(), 5);
}

TEST(XCallbackUrlManager, TitlesFromLinksKeepNeitherControlCharactersNorReorderingMarks)
{
    // The rows cover the embedding and override marks U+202A to U+202E and the isolates U+2066 to
    // U+2069. Control characters are removed without a space in their place, so "line", newline,
    // "end" becomes "lineend". The last row guards against removing too much: Hebrew letters, the
    // right-to-left mark U+200F and an emoji made of two UTF-16 units must survive.
    const struct
    {
        const char16_t *title;
        const char16_t *plain;
    } cases[] = {
        { u"Call Anna", u"Call Anna" },
        { u"invoice\u202Efdp.exe", u"invoicefdp.exe" },
        { u"a\u202Ab\u202Bc\u202Cd\u202De\u2066f\u2067g\u2068h\u2069i", u"abcdefghi" },
        { u"bell\u0007 tab\t line\nend\u0000\u009F", u"bell tab lineend" },
        { u"\u05E9\u05DC\u05D5\u05DD 12 \u200F\U0001F600", u"\u05E9\u05DC\u05D5\u05DD 12 \u200F\U0001F600" },
    };
    for (const auto &entry : cases)
        EXPECT_EQ(XCallbackUrlManager::plainTitle(QString::fromUtf16(entry.title)),
                  QString::fromUtf16(entry.plain));

    LinkRecorder links;
    // A title fetched from a page goes through the same cleaning as one from the link, because it
    // too is text chosen by somebody else. In the link below, %E2%80%AE is U+202E in UTF-8 and %07
    // is the bell.
    links.pageTitles.insert("https://example.org/a", QString::fromUtf16(u"Page\u202E\u0007"));
    links.handle("quorvel://add_task?title=pay%E2%80%AEtxt.exe%07&memo=https://example.org/a");
    ASSERT_EQ(links.editors.size(), 1);
    EXPECT_EQ(links.editors[0].title, "paytxt.exe");
    EXPECT_EQ(links.editors[0].memo, "Page\nhttps://example.org/a");
}

TEST(XCallbackUrlManager, ActionsWaitForTheNavigatorAndAreDroppedWhenItNeverComes)
{
    LinkRecorder links;
    // With a step of 1 ms and 20 steps the wait soon runs out. The link is then dropped, not
    // queued: otherwise the list at the end of the test would hold "/contexts" twice.
    links.navigatorReady = false;
    links.handle("quorvel://open_contexts");
    EXPECT_TRUE(links.went.isEmpty());

    // It appears during the waits: the action runs once.
    auto handling = links.manager.handleAppUri("quorvel://open_contexts");
    // The timer fires while the task is already waiting, well inside its 20 steps. The task is
    // therefore started first and awaited only afterwards.
    QTimer::singleShot(5, [&links] { links.navigatorReady = true; });
    await(std::move(handling));
    EXPECT_EQ(links.went, QStringList { "/contexts" });
}

// The desktop has no home-screen widgets: a refresh does nothing and a link marked as coming from
// a widget runs its own command.
TEST(XCallbackUrlManager, AWidgetLinkStillRunsItsCommand)
{
    WidgetManager widgets;
    await(widgets.updateWidgets());
    await(widgets.handleWidgetUri("quorvel://complete_task?uuid=x"));

    QStringList went;
    // Only what this command needs is supplied; the other dependencies stay empty, so going to a
    // plain location must not call them.
    XCallbackUrlManager manager { XCallbackUrlManager::Dependencies {
        .navigatorReady = [] { return true; },
        .go = [&went](QString location) { went.append(location); },
        .updateWidgets = [&widgets]() { return widgets.updateWidgets(); },
        .waitStepMs = 1,
        .waitSteps = 20,
    } };
    await(manager.handleAppUri("quorvel://open_dailyplan?isWidget=true"));
    EXPECT_EQ(went, QStringList { "/daily_plan" });
}

TEST(XCallbackUrlManager, AttachmentsMustBeExistingLocalFilesAndTheUserChooses)
{
    TempFolder folder;
    const QString path = folder.filePath("photo.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpg");
    file.close();
    const QString fileUri = QUrl::fromLocalFile(path).toString();
    // The JSON is full of quotes and braces, so it is percent-encoded to travel as the value of a
    // single parameter.
    const auto link = [](const QString &json) -> QString {
        return "quorvel://add_task?title=t&attachments=" + QString::fromLatin1(QUrl::toPercentEncoding(json));
    };

    LinkRecorder links;
    links.handle(link(R"({"attachments":[{"path":")" + fileUri + R"(","type":0}]})"));
    // The question shows bare file names, while the editor below receives the full path.
    EXPECT_EQ(links.askedFor, QStringList { "photo.jpg" });
    ASSERT_EQ(links.editors.size(), 1);
    EXPECT_EQ(links.editors[0].attachments,
              (QList<SharedAttachment> { { path, SharedAttachmentType::image } }));
    EXPECT_TRUE(links.editors[0].showResources);

    // Cancelling is a normal outcome: no editor opens and nothing is thrown, unlike the refusals
    // below. The link uses type 3, the highest number accepted here, as the row with type 4 is
    // refused.
    links.choice = XCallbackUrlManager::FilesChoice::cancel;
    links.handle(link(R"({"attachments":[{"path":")" + fileUri + R"(","type":3}]})"));
    EXPECT_EQ(links.editors.size(), 1);

    QFile::link(path, folder.filePath("alias.jpg"));
    // Each row breaks one thing and leaves the rest valid, so the refusal can be traced to it:
    // text that is not JSON, an object where the list belongs, no type, an unknown type, a path
    // without the file scheme, a web address, a missing file, a folder, and a link pointing to a
    // file that does exist.
    const QString refused[] = {
        "not json",
        R"({"attachments":{}})",
        R"({"attachments":[{"path":")" + fileUri + R"("}]})",
        R"({"attachments":[{"path":")" + fileUri + R"(","type":4}]})",
        R"({"attachments":[{"path":")" + path + R"(","type":0}]})",
        R"({"attachments":[{"path":"https://example.org/x.jpg","type":0}]})",
        R"({"attachments":[{"path":")" + QUrl::fromLocalFile(folder.filePath("missing.jpg")).toString() +
            R"(","type":0}]})",
        R"({"attachments":[{"path":")" + QUrl::fromLocalFile(folder.path()).toString() + R"(","type":3}]})",
        R"({"attachments":[{"path":")" + QUrl::fromLocalFile(folder.filePath("alias.jpg")).toString() +
            R"(","type":0}]})",
    };
    for (const QString &json : refused) {
        // The choice is still to cancel, so it is the exception, more than the unchanged number of
        // editors, that tells a refused link from a declined one.
        SCOPED_TRACE(json.toStdString());
        EXPECT_THROW(links.handle(link(json)), QVException);
    }
    EXPECT_EQ(links.editors.size(), 1);
}

// The page title ---------------------------------------------------------------------------------

// Answers every request on loopback with one canned response (or never, when it is empty).
class CannedHttpServer
{
public:
    explicit CannedHttpServer(QByteArray response)
        : m_response(std::move(response))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Counted on connection, before anything is read, so even a client that sends no
                // request leaves a trace.
                ++m_requests;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The blank line marks the end of the request's headers. With an empty
                    // response the socket simply stays open, which is how a test gets a server
                    // that never answers.
                    if (!socket->readAll().contains("\r\n\r\n") || m_response.isEmpty())
                        return;
                    socket->write(m_response);
                    // Closing this way still sends what is waiting to be written, so the response
                    // is not cut off.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(m_server.serverPort())); }
    int requests() const { return m_requests; }

private:
    int m_requests = 0;
    QTcpServer m_server;
    QByteArray m_response;
};

// The length is taken from the body so that the two cannot disagree, and "Connection: close"
// matches the server, which hangs up after each answer.
QByteArray response(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status +
        "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
}

TEST(PageTitleFetcher, ReadsTheFirstTitleOfALoopbackPageWithinItsLimits)
{
    // The title has a line break and spaces in front, an entity and a tag. Expected is the trimmed
    // text with the entity decoded and the tag left as characters; the second title is ignored.
    CannedHttpServer page(response("200 OK",
                                   "<html><head><title>\n  Soup &amp; Bread <b>x</b></title>"
                                   "<title>second</title></head></html>"));
    // Loopback stands in for the public internet here.
    const PageTitleFetcher::HostCheck loopback = [](QString host) -> QCoro::Task<bool> {
        co_return host == QLatin1String("127.0.0.1");
    };
    const int timeout = PageTitleFetcher::defaultTimeoutMs;
    // The title is plain text: entities decoded, markup inside it kept as text.
    EXPECT_EQ(
        await(PageTitleFetcher::fetch(page.url(), timeout, PageTitleFetcher::defaultMaxBytes, loopback)),
        "Soup & Bread <b>x</b>");
    // Without that stand-in a loopback page is never asked.
    EXPECT_EQ(await(PageTitleFetcher::fetch(page.url())), std::nullopt);

    // The error page has a title of its own, which must not be used: the status decides first.
    CannedHttpServer missing(response("404 Not Found", "<title>Not here</title>"));
    EXPECT_EQ(
        await(PageTitleFetcher::fetch(missing.url(), timeout, PageTitleFetcher::defaultMaxBytes, loopback)),
        std::nullopt);

    // The body has 4114 bytes against a limit of 1024. The title lies within the first bytes, yet
    // the result is empty: a page over the limit gives no title at all, not one read from its
    // beginning.
    CannedHttpServer large(response("200 OK", "<title>big</title>" + QByteArray(4096, 'x')));
    EXPECT_EQ(await(PageTitleFetcher::fetch(large.url(), 5000, 1024, loopback)), std::nullopt);

    // Nothing is ever answered, so the 200 ms limit has to end the fetch, and running out of time
    // gives no title instead of an error.
    CannedHttpServer silent({});
    EXPECT_EQ(await(PageTitleFetcher::fetch(silent.url(), 200, PageTitleFetcher::defaultMaxBytes, loopback)),
              std::nullopt);

    // A redirect is checked like the first address: one to a host that may not be asked is not
    // followed, one to an allowed host is.
    CannedHttpServer hidden(response("200 OK", "<title>hidden</title>"));
    QUrl elsewhere = hidden.url();
    elsewhere.setHost("localhost");
    CannedHttpServer toHidden("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.toEncoded() +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(
        await(PageTitleFetcher::fetch(toHidden.url(), timeout, PageTitleFetcher::defaultMaxBytes, loopback)),
        std::nullopt);
    EXPECT_EQ(hidden.requests(), 0);
    CannedHttpServer toPage("HTTP/1.1 302 Found\r\nLocation: " + page.url().toEncoded() +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(
        await(PageTitleFetcher::fetch(toPage.url(), timeout, PageTitleFetcher::defaultMaxBytes, loopback)),
        "Soup & Bread <b>x</b>");

    EXPECT_EQ(await(PageTitleFetcher::fetch(QUrl("file:///etc/hostname"))), std::nullopt);
    // The scheme is recognised in capitals, the address ends at the space, and the first of two
    // addresses is taken.
    EXPECT_EQ(PageTitleFetcher::firstWebAddress("see HTTPS://example.org/a?b=1 and http://x.org"),
              QUrl("HTTPS://example.org/a?b=1"));
    EXPECT_EQ(PageTitleFetcher::firstWebAddress("ftp://example.org"), std::nullopt);
}

TEST(PageTitleFetcher, OnlyPublicAddressesMayBeAsked)
{
    const struct
    {
        const char *address;
        bool isPublic;
    } cases[] = {
        { "93.184.216.34", true },
        { "2606:2800:220:1::1", true },
        { "127.0.0.1", false },
        { "127.255.1.2", false },
        { "10.1.2.3", false },
        { "172.16.0.1", false },
        { "172.31.255.255", false },
        { "172.32.0.1", true },
        { "192.168.1.1", false },
        { "169.254.169.254", false },
        { "100.64.0.1", false },
        { "0.0.0.0", false },
        { "224.0.0.1", false },
        { "255.255.255.255", false },
        { "198.18.0.1", false },
        { "::1", false },
        { "::", false },
        { "fe80::1", false },
        { "fc00::1", false },
        { "fd12::1", false },
        { "ff02::1", false },
        { "::ffff:127.0.0.1", false },
        { "::ffff:10.0.0.1", false },
        { "::ffff:93.184.216.34", true },
        { "::127.0.0.1", false },
        { "64:ff9b::a00:1", false },
        { "2001:db8::1", false },
    };
    for (const auto &entry : cases)
        EXPECT_EQ(PageTitleFetcher::isPublicAddress(QHostAddress(QString::fromLatin1(entry.address))),
                  entry.isPublic)
            << entry.address;
    // Host names have their own check in front of the addresses: case does not matter, names below
    // localhost count as local, brackets around an IPv6 address are understood, and an empty host
    // is refused.
    for (const char *host : { "localhost", "LocalHost", "a.localhost", "127.0.0.1", "[::1]", "" })
        EXPECT_FALSE(await(PageTitleFetcher::isPublicHost(QString::fromLatin1(host)))) << host;
}

// The socket of later starts ---------------------------------------------------------------------

TEST(DeepLinkServer, TakesOneLinkPerConnectionWithinItsLimits)
{
    TempFolder folder;
    const QString name = folder.filePath("q.links");
    DeepLinkServer server(nullptr, 300);
    ASSERT_TRUE(server.listen(name));
    // Other users can neither read nor write the socket and the group cannot read it, which keeps
    // the links of one user out of the reach of another.
    EXPECT_EQ(QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    QStringList received;
    QObject::connect(&server, &DeepLinkServer::linkReceived, &server,
                     [&received](const QString &link) { received.append(link); });

    // Hands the socket back because destroying it ends the connection. A caller that wants the
    // connection to stay open has to keep the result, as the slow sender below does.
    const auto send = [&name](const QByteArray &bytes, bool close) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(name);
        EXPECT_TRUE(socket->waitForConnected(1000));
        socket->write(bytes);
        socket->waitForBytesWritten(1000);
        if (close)
            socket->disconnectFromServer();
        return socket;
    };
    send("quorvel://open_projects\n", true);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    // The newline only ends the link and is not part of what is received.
    EXPECT_EQ(received, QStringList { "quorvel://open_projects" });

    // Too long, or never finished: dropped.
    send("quorvel://add_task?title=" + QByteArray(DeepLinkServer::maxLinkBytes, 'a'), true);
    // Neither a newline nor a hang-up follows, so the server has to give up on its own; the sender
    // sees that as its socket becoming unconnected.
    auto slow = send("quorvel://open_contexts", false);
    ASSERT_TRUE(waitUntil([&] { return slow->state() == QLocalSocket::UnconnectedState; }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(received.size(), 1);
}

// A link sent by another program, through the socket of the running program, to the stored tasks.
class LinkToTheDatabaseTest : public ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        // The database comes first and the lock file's path is set before the wiring starts, since
        // the socket gets its name from it. Set later, the server would listen under the name a
        // running program uses.
        ListsDatabaseTest::SetUp();
        // The socket is named after the instance lock: one in this test's own folder.
        qputenv("QV_INSTANCE_LOCK_FILE", linkFolder.filePath("quorvel2.lock").toLocal8Bit());
        ServiceLocator::instance().registerSingleton<XCallbackUrlManager>(
            DeepLinksWiring::createManager(std::make_shared<ProgramApplication>()));
        DeepLinksWiring::start({});
        // Emptied after the start, so messages from starting up or from an earlier test do not
        // enter the counts.
        logged().clear();
        previousHandler = qInstallMessageHandler(&keepLinkMessage);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        // The server is a child of the application object and would outlive the test. It goes
        // before the manager is unregistered, so no link can arrive without a manager to take it.
        delete QCoreApplication::instance()->findChild<DeepLinkServer *>();
        ServiceLocator::instance().unregister<XCallbackUrlManager>();
        // The environment belongs to the whole process, so the path has to be removed or later
        // tests would inherit a folder that is gone.
        qunsetenv("QV_INSTANCE_LOCK_FILE");
        ListsDatabaseTest::TearDown();
    }

    static QStringList &logged()
    {
        static QStringList messages;
        return messages;
    }
    static void keepLinkMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && QByteArrayView(context.category) == "qv.links")
            logged().append(message);
    }

    // Sends no newline: the hang-up at the end completes the link just as well. A failed assertion
    // leaves only this function, and the calling test goes on.
    static void send(const QByteArray &link)
    {
        QLocalSocket socket;
        socket.connectToServer(DeepLinkServer::serverName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(link);
        ASSERT_TRUE(socket.waitForBytesWritten(1000));
        socket.disconnectFromServer();
    }

    TempFolder linkFolder;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(LinkToTheDatabaseTest, CompleteTaskActsOnlyOnTasksOfTheListsAndLogsWhatItLeaves)
{
    const auto withState = [](QVTask value, QVObjectState state) {
        value.state = state;
        return value;
    };
    storedTask(task("open"));
    storedTask(withState(task("done"), QVObjectState::completed));
    // The states a link must not touch. The recurring row is there because completing a series may
    // take another path than completing a single task, and that path must refuse a deleted one
    // too.
    const struct
    {
        const char *uuid;
        QVObjectState state;
        bool recurring;
    } untouched[] = {
        { "trashed", QVObjectState::deleted, false },
        { "archived", QVObjectState::archived, false },
        { "hidden", QVObjectState::hidden, false },
        { "trashed-series", QVObjectState::deleted, true },
    };
    for (const auto &row : untouched) {
        QVTask value = row.recurring
            ? recurring(row.uuid, at(4, 9), at(4, 10), Repetition(RepetitionType::daily))
            : task(row.uuid);
        storedTask(withState(value, row.state));
    }

    for (const auto &row : untouched)
        send(QByteArray("quorvel://complete_task?uuid=") + row.uuid);
    send("quorvel://complete_task?uuid=missing");
    // The command toggles: "open" becomes completed, and "done", which was completed already,
    // becomes active again.
    send("quorvel://complete_task?uuid=open");
    send("quorvel://complete_task?uuid=done");

    // These two links are sent last and are the ones with a visible effect, so their result is
    // what the test can wait for. The database is then drained, so a late write to one of the
    // other tasks would be seen by the checks below.
    ASSERT_TRUE(waitUntil([&] {
        return stored<QVTask>("open")->state == QVObjectState::completed &&
            stored<QVTask>("done")->state == QVObjectState::active;
    }));
    drainDatabase();
    for (const auto &row : untouched) {
        SCOPED_TRACE(row.uuid);
        const QVTask kept = *stored<QVTask>(row.uuid);
        EXPECT_EQ(kept.state, row.state);
        EXPECT_EQ(kept.completionDate, std::nullopt);
        EXPECT_TRUE(events(row.uuid).isEmpty());
    }
    // Five links change nothing: the four rows above and the missing uuid. Two of the rows are in
    // the deleted state, the single task and the series, which gives the two lines counted next.
    EXPECT_EQ(logged().filter("changed nothing").size(), 5) << logged().join('\n').toStdString();
    EXPECT_EQ(logged().filter("the task is deleted").size(), 2);
}

TEST_F(LinkToTheDatabaseTest, OpenLinksFindWhatIsStored)
{
    storedTask(task("stored"));
    send("quorvel://open_task?uuid=stored");
    send("quorvel://open_task?uuid=missing");
    send("quorvel://open_project?uuid=missing");
    // No main screen here: each link waits for it in vain, a missing object is named first.
    ASSERT_TRUE(waitUntil([&] { return logged().filter("did not appear").size() == 3; }, 5000));
    // All three links log that the screen did not appear, but only the two with a missing uuid add
    // this line; the stored task is found and must not be reported.
    const QStringList named = logged().filter("names nothing stored");
    EXPECT_EQ(named.size(), 2) << logged().join('\n').toStdString();
    EXPECT_TRUE(named.contains("Link dropped: open_task names nothing stored"));
    EXPECT_TRUE(named.contains("Link dropped: open_project names nothing stored"));
}

} // namespace
