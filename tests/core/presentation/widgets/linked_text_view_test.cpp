#include "core/presentation/widgets/linked_text_view.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtGui/QAccessible>
#include <QtGui/QTextLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// The height of `text` laid out in one piece, as the view must show it.
int heightInOnePiece(QString text, const QFont &font, int width, const QPaintDevice *device)
{
    std::replace(text.begin(), text.end(), QChar(QLatin1Char('\n')), QChar(QChar::LineSeparator));
    QTextLayout layout(text, font, device);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

// Where the view shows each link against where one layout of the whole text puts it: the lines of
// both must break at the same places.
void expectLinksWhereOnePiecePutsThem(const LinkedTextView *view, int width)
{
    QString text = view->shownText();
    std::replace(text.begin(), text.end(), QChar(QLatin1Char('\n')), QChar(QChar::LineSeparator));
    QTextLayout layout(text, view->font(), view);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    int index = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool web = QStringView(text).mid(at).startsWith(QLatin1String("e.org/a-link"));
        const bool mail = QStringView(text).mid(at).startsWith(QLatin1String("me@e.org"));
        if (!web && !mail)
            continue;
        const QTextLine line = layout.lineForTextPosition(int(at));
        const QRect shown = view->linkRect(index);
        ASSERT_LE(std::abs(shown.top() - int(line.y())), 1) << "link " << index;
        ASSERT_LE(std::abs(shown.left() - int(line.cursorToX(int(at)))), 1) << "link " << index;
        ++index;
        at += web ? 11 : 7;
    }
    EXPECT_EQ(index, view->linkUrls().size());
}

// A long text is laid out in pieces between passes of the event loop; its lines must break exactly
// where they would in one piece, wherever a piece ends, and the links found later change nothing
// before them.
TEST(LinkedTextViewTest, ALongTextBreaksItsLinesAsInOnePiece)
{
    const QString words = QStringLiteral("some words of a note https://e.org/a-link me@e.org ");
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        { "one paragraph", words.repeated(600) },
        { "paragraphs and empty lines", QString(words.repeated(9) + QStringLiteral("\n\n\n")).repeated(60) },
        { "a word longer than a line", QString(20000, QLatin1Char('x')) },
        // Longer texts have their links found off the UI thread; their start shows meanwhile.
        { "a long text", QString(words.repeated(9) + QStringLiteral("\n")).repeated(300) },
        { "a long text without a space", QString(100000, QLatin1Char('x')) },
        { "scripts and pictographs",
          QStringLiteral("Grüße, Привет, 你好世界, مرحبا, 👋🏽 — ").repeated(500) },
        { "empty", QString() },
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        QWidget window;
        auto *view = new LinkedTextView(example.text, std::nullopt, &window);
        view->setGeometry(0, 0, 333, 100);
        window.resize(333, 100);
        window.show();
        ASSERT_TRUE(testing_support::waitUntil([view] { return view->isLaidOut(); }, 30000));
        EXPECT_EQ(view->linkUrls().size(), example.text.count(QStringLiteral("https://")) * 2);
        EXPECT_EQ(view->heightForWidth(333), heightInOnePiece(view->shownText(), view->font(), 333, view));
        expectLinksWhereOnePiecePutsThem(view, 333);
    }
}

// The links of a long text are found off the UI thread; lines laid out from its start before they
// arrive continue with the rest as if laid out in one piece.
TEST(LinkedTextViewTest, TheStartOfALongTextContinuesWhenItsLinksArrive)
{
    const QString text =
        QString(QStringLiteral("some words of a note https://e.org/a-link me@e.org ").repeated(9) +
                QStringLiteral("\n"))
            .repeated(300);
    // The workers wait until the start is laid out to its end.
    QSemaphore release;
    QThreadPool *pool = QThreadPool::globalInstance();
    const int workers = pool->maxThreadCount();
    for (int n = 0; n < workers; ++n)
        pool->start([&release] { release.acquire(); });
    QWidget window;
    auto *view = new LinkedTextView(text, std::nullopt, &window);
    view->setGeometry(0, 0, 333, 100);
    window.resize(333, 100);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(view->isLaidOut());
    release.release(workers);
    ASSERT_TRUE(testing_support::waitUntil([view] { return view->isLaidOut(); }, 30000));
    EXPECT_EQ(view->linkUrls().size(), 300 * 9 * 2);
    EXPECT_EQ(view->heightForWidth(333), heightInOnePiece(view->shownText(), view->font(), 333, view));
    expectLinksWhereOnePiecePutsThem(view, 333);
    pool->waitForDone();
}

TEST(LinkedTextViewTest, ScreenReadersReadTheShownText)
{
    LinkedTextView view(QStringLiteral("Call me at https://example.org/plan before noon"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), view.shownText());
    EXPECT_TRUE(view.shownText().startsWith(QLatin1String("Call me at ")));
}

} // namespace
