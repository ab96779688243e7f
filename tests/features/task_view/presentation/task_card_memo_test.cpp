/*
 * Drives the memo on a task card with window input: clicks on links, drags of the scroll bar, word
 * selection and copying. The fixture holds one card over the test database and registers a
 * recorder for https links, so an opened link ends up in a list. Static helpers turn widget
 * positions into window input and judge from painted pixels whether a link is visible. The long
 * memo is also compared with storage, once after another field was saved and once after the card
 * was closed.
 */
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/linked_text_view.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "support/task_view_fixture.h"
#include "support/window_input.h"

#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionSlider>

namespace {

using testing_support::waitUntil;

// Records the links handed to the system.
class MemoLinkRecorder : public QObject
{
    Q_OBJECT

public:
    // In the order of opening; the tests wait on its size, so an unwanted extra opening would show
    // as a surplus entry.
    QList<QUrl> opened;

public Q_SLOTS:
    // Registered by name in SetUp() and called through the meta-object system, so it has to stay a
    // slot called "open" that takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class TaskCardMemoTest : public TaskViewTest
{
protected:
    void SetUp() override
    {
        TaskViewTest::SetUp();
        // The handler is process-wide: from here on QDesktopServices passes https links to the
        // recorder instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
    }
    void TearDown() override
    {
        // The handler points into this fixture, so it must be removed before the fixture goes. The
        // card follows, while the base fixture's database still exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        view.reset();
        settle();
        TaskViewTest::TearDown();
    }
    DContentView *open(const QString &uuid)
    {
        auto services = cardServices();
        // The fixture holds one card; opening a second would destroy the first and leave earlier
        // pointers to it dangling.
        view = std::make_unique<DContentView>(services, std::nullopt, uuid);
        theme.carry(view.get());
        view->resize(870, 1000);
        view->show();
        EXPECT_TRUE(waitUntil([this] { return view->bloc()->state().taskInfo && !view->bloc()->isBusy(); }));
        settle();
        return view.get();
    }
    // Drags the scroll bar's handle through the window until the bar stands at about `value`.
    static void dragScrollBar(QScrollBar *bar, int value)
    {
        // The bar's own initStyleOption() is protected, so the option is filled by hand. The style
        // needs the range, page step and position to work out where the handle lies.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        // Value units per pixel of handle travel. With a range of 1000, a groove of 500 and a
        // handle of 100 pixels, one pixel is worth 2.5 units, so moving by 250 units takes a drag
        // of 100 pixels. This holds for a vertical bar whose handle is shorter than its groove.
        const double perPixel = double(bar->maximum() - bar->minimum()) / (groove.height() - handle.height());
        QWindow *window = bar->window()->windowHandle();
        const QPoint from = window_input::pointInWindow(bar, handle.center());
        const QPoint to = from + QPoint(0, int(std::lround((value - bar->value()) / perPixel)));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, (from + to) / 2);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }
    // Whether the link at `index` lies in the card's viewport and is painted in the links' colour.
    static bool linkShows(const LinkedTextView *text, int index)
    {
        const QRect link = text->linkRect(index);
        if (link.isEmpty())
            return false;
        const QWidget *viewport = text->window()->findChild<QScrollArea *>()->viewport();
        // The whole link has to lie inside the viewport; one that is partly scrolled out counts as
        // not shown.
        const QRect inViewport(text->mapTo(viewport, link.topLeft()), link.size());
        if (!viewport->rect().contains(inViewport))
            return false;
        const QImage shown = text->window()->grab().toImage();
        const QRect inWindow(text->mapTo(text->window(), link.topLeft()), link.size());
        // The grab is in device pixels and the widget geometry in logical ones: at a ratio of 2, x
        // = 10 is pixel 20.
        const qreal ratio = shown.devicePixelRatio();
        for (int y = int(inWindow.top() * ratio); y <= int(inWindow.bottom() * ratio); ++y) {
            for (int x = int(inWindow.left() * ratio); x <= int(inWindow.right() * ratio); ++x) {
                // One pixel of the exact colour is enough, since smoothed glyph edges are painted
                // in blended shades.
                if (shown.pixelColor(x, y) == QColor(0x66, 0xA1, 0xFF))
                    return true;
            }
        }
        return false;
    }

    // The theme and the recorder are declared before the card, so they are destroyed after it.
    ThemeHolder theme;
    MemoLinkRecorder links;
    std::unique_ptr<DContentView> view;
};

// A memo received through sync, far longer than anyone types: the card shows it whole, from its
// start to its end, its links open where they show, and saving another field from the card writes
// the memo back as it was.
TEST_F(TaskCardMemoTest, AVeryLongMemoShowsWholeOpensItsLinksAndIsSavedBackWhole)
{
    // The opening mixes a link, letters outside ASCII, an emoji and a CRLF line end, all of which
    // must come back from storage unchanged.
    QString memo = QStringLiteral("Start at https://e.org/first and read on. Grüße 👋\r\n");
    for (int line = 0; memo.size() < 200 * 1000; ++line) {
        memo += QStringLiteral("Line %1 of a long pasted note, with enough words in it to wrap across the "
                               "memo box at least once on the card.")
                    .arg(line);
        memo += line % 7 == 0 ? QStringLiteral("\n\n") : QStringLiteral(" ");
    }
    memo += QStringLiteral("The end: https://e.org/last");
    QVTask value = task(QStringLiteral("long-memo"));
    value.memo = memo;
    value = storedTask(value);

    DContentView *card = open(value.uuid);
    auto *text = card->findChild<LinkedTextView *>(QStringLiteral("taskMemo"));
    ASSERT_NE(text, nullptr);

    // The start shows at once; a click on its link opens it.
    EXPECT_TRUE(linkShows(text, 0));
    window_input::click(text, text->linkRect(0).center());
    ASSERT_TRUE(waitUntil([this] { return links.opened.size() == 1; }));
    EXPECT_EQ(links.opened.at(0), QUrl(QStringLiteral("https://e.org/first")));

    // The end, once scrolled to.
    ASSERT_TRUE(waitUntil([text] { return text->isLaidOut(); }, 30000));
    // The shown text leaves out the scheme of a link, while linkUrls() keeps the full address.
    EXPECT_TRUE(text->shownText().startsWith(QStringLiteral("Start at e.org/first and read on.")));
    EXPECT_TRUE(text->shownText().endsWith(QStringLiteral("The end: e.org/last")));
    EXPECT_EQ(text->linkUrls(),
              (QStringList { QStringLiteral("https://e.org/first"), QStringLiteral("https://e.org/last") }));
    settle();
    QScrollBar *bar = card->findChild<QScrollArea *>()->verticalScrollBar();
    // The bottom edge of the memo in the coordinates of the scrolled content, the same scale as
    // the bar's value.
    const int memoEnd =
        text->mapTo(card->findChild<QScrollArea *>()->widget(), QPoint(0, text->height())).y();
    // Half a page less puts the memo's end in the middle of the view: an end at 5000 with a page
    // of 800 gives 4600, which shows 4600 to 5400.
    dragScrollBar(bar, memoEnd - bar->pageStep() / 2);
    settle();
    ASSERT_TRUE(linkShows(text, 1)) << bar->value() << " of " << bar->maximum();
    window_input::click(text, text->linkRect(1).center());
    ASSERT_TRUE(waitUntil([this] { return links.opened.size() == 2; }));
    EXPECT_EQ(links.opened.at(1), QUrl(QStringLiteral("https://e.org/last")));

    // Another field saved from the card.
    dragScrollBar(bar, bar->maximum());
    settle();
    QWidget *favorite = card->action(QStringLiteral("add_to_fav_title"));
    ASSERT_NE(favorite, nullptr);
    window_input::click(favorite);
    ASSERT_TRUE(waitUntil([&] { return stored<QVTask>(value.uuid)->isFavorite; }));
    ASSERT_TRUE(waitUntil([card] { return !card->bloc()->isBusy(); }));
    // Compared with the string built above, so a shortened memo or a changed line end would fail.
    EXPECT_EQ(stored<QVTask>(value.uuid)->memo, std::optional<QString>(memo));

    card->closeCard();
    settle();
    EXPECT_EQ(stored<QVTask>(value.uuid)->memo, std::optional<QString>(memo));
}

// Selection as on any text: a double click takes a word, a drag a stretch, the keys copy it or all.
TEST_F(TaskCardMemoTest, TheMemoIsSelectedAndCopiedByMouseAndKeys)
{
    QVTask value = task(QStringLiteral("memo"));
    value.memo = QStringLiteral("Bring the ladder and see https://e.org/plan before noon.");
    value = storedTask(value);
    DContentView *card = open(value.uuid);
    auto *text = card->findChild<LinkedTextView *>(QStringLiteral("taskMemo"));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(waitUntil([text] { return text->isLaidOut(); }));
    // Positions are measured in the memo's own font, so they do not depend on which font the
    // platform picks. They assume that the text starts at the widget's left edge and that the
    // words used stand on its first line.
    const QFontMetrics metrics(text->font());
    const int lineMiddle = metrics.height() / 2;
    const auto xOf = [&](const QString &start) { return metrics.horizontalAdvance(start); };

    // The point behind "Bring the la" lies within "ladder", so the double click has to take the
    // whole word.
    window_input::doubleClick(text, QPoint(xOf(QStringLiteral("Bring the la")), lineMiddle));
    window_input::key(card, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ladder"));

    QWindow *window = card->windowHandle();
    // The extra pixel puts each end of the drag just past a character boundary, after the blank
    // before "the" and after the last letter of "ladder".
    const QPoint from =
        window_input::pointInWindow(text, QPoint(xOf(QStringLiteral("Bring ")) + 1, lineMiddle));
    const QPoint to =
        window_input::pointInWindow(text, QPoint(xOf(QStringLiteral("Bring the ladder")) + 1, lineMiddle));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    window_input::key(card, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the ladder"));
    EXPECT_TRUE(links.opened.isEmpty());

    window_input::key(card, Qt::Key_A, Qt::ControlModifier);
    window_input::key(card, Qt::Key_C, Qt::ControlModifier);
    // Copying gives the shown text, so the link comes without its scheme, unlike in the stored
    // memo.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Bring the ladder and see e.org/plan before noon."));
}

} // namespace

#include "task_card_memo_test.moc"
