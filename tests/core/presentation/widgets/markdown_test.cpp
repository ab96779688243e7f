/*
 * Checks how Markdown text becomes a laid-out document, how the viewer reacts to clicks on it, and
 * how links in plain text are shown and opened. The document tests read the resulting text blocks,
 * formats, code blocks and source tags directly; the viewer tests click at points the viewer
 * itself reports. The link tests replace the system's URL handlers with a recorder and answer the
 * question dialog in advance, so no link is handed to a real program. Slow results, such as the
 * background build and the end of the copied state, are polled with a time limit.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/code_field.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/linked_text.h"
#include "core/presentation/widgets/markdown_document.h"
#include "core/presentation/widgets/markdown_viewer.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/source_tag_colors.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtGui/QTextList>
#include <QtGui/QTextTable>
#include <gtest/gtest.h>

namespace {

using testing_support::await;
using testing_support::waitUntil;

// Covers a table, a task list and a fenced code block in one text; the test below counts on its
// exact rows, items and code columns.
const QString sample = QStringLiteral(R"(# Plan

| Day | Task |
|-----|------|
| Mon | Call |
| Tue | Ship |

- [x] done item
- [ ] open item

```python
def total(items):  # the sum
    return sum(items)
```
)");

// Walks the blocks in document order, table cells included, so lists collected from them can be
// compared in order.
QList<QTextBlock> blocks(const QTextDocument &document)
{
    QList<QTextBlock> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        result.append(block);
    return result;
}

TEST(MarkdownDocumentTest, TableTaskListAndCodeBlockAreLaidOut)
{
    MarkdownDocument document;
    document.setMarkdownText(sample, true);

    QTextTable *table = nullptr;
    QList<QTextBlockFormat::MarkerType> markers;
    for (const QTextBlock &block : blocks(document)) {
        // currentTable() is null for a cursor outside any table, so this keeps the table of the
        // first block that lies in one.
        if (!table)
            table = QTextCursor(block).currentTable();
        // Ordinary list items have no marker and are left out; what remains is one entry for each
        // task item, in reading order.
        if (block.textList() && block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker)
            markers.append(block.blockFormat().marker());
    }
    ASSERT_NE(table, nullptr);
    // The header and two data rows; the dashed line under the header is syntax and makes no row.
    // Cell (2, 1) counts from 0, so it is the last row's second column.
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("Ship"));
    EXPECT_EQ(markers,
              (QList<QTextBlockFormat::MarkerType> { QTextBlockFormat::MarkerType::Checked,
                                                     QTextBlockFormat::MarkerType::Unchecked }));

    ASSERT_EQ(document.codeBlocks().size(), 1);
    const MarkdownDocument::CodeBlock code = document.codeBlocks().first();
    EXPECT_EQ(code.language, QStringLiteral("python"));
    // The code is what the copy button hands out: without the fences, the language or a line break
    // at the end.
    EXPECT_EQ(code.code, QStringLiteral("def total(items):  # the sum\n    return sum(items)"));
    // Header and first line are kept as block numbers, so they have to be looked up in the
    // document. The language name has a block of its own, apart from the code.
    EXPECT_EQ(document.findBlockByNumber(code.headerBlock).text(), QStringLiteral("python"));
    const QTextBlock firstLine = document.findBlockByNumber(code.firstLine);
    EXPECT_TRUE(firstLine.blockFormat().nonBreakableLines());
    EXPECT_TRUE(firstLine.begin().fragment().charFormat().fontFamilies().toStringList().contains(
        QStringLiteral("monospace")));

    // The highlighter gave the keyword and the comment their own colours.
    const QList<QTextLayout::FormatRange> ranges = firstLine.layout()->formats();
    // The last range covering the position wins. With no range there the colour stays invalid,
    // which still compares as different from any colour the highlighter set.
    auto colourAt = [&ranges](int position) {
        QColor colour;
        for (const QTextLayout::FormatRange &range : ranges) {
            if (position >= range.start && position < range.start + range.length)
                colour = range.format.foreground().color();
        }
        return colour;
    };
    EXPECT_NE(colourAt(0), colourAt(4)); // "def" against "total"
    // In the first code line the # is at 19, so 20 is already inside the comment; "total" starts
    // at 4.
    EXPECT_NE(colourAt(20), colourAt(4)); // the comment
}

TEST(MarkdownDocumentTest, OrderedItemsKeepTheirNumbersAndLatexShowsAsCode)
{
    MarkdownDocument document;
    // The second item says 7 where Markdown counting would give 2, and the formulas come in both
    // forms, inside a line and as a block of their own.
    document.setMarkdownText(
        QStringLiteral("Steps:\n1. first\n7. seventh\n\nThe formula $a^2 + b^2$ holds.\n\n$$\n"
                       "\\int_0^1 x\\,dx\n$$\n"),
        false);
    QStringList texts;
    bool formulaIsCode = false;
    bool blockFormulaIsCode = false;
    for (const QTextBlock &block : blocks(document)) {
        texts.append(block.text());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A format belongs to a fragment, not to the whole block, so the formula has to be
            // found among the fragments. If none holds it, the flag stays false and the test
            // fails.
            if (it.fragment().text().contains(QStringLiteral("a^2 + b^2")))
                formulaIsCode = it.fragment().charFormat().fontFixedPitch();
        }
        if (block.text().contains(QStringLiteral("\\int_0^1")))
            blockFormulaIsCode = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
    }
    // The number is part of the block's text here. A number drawn by a QTextList would not show up
    // in text().
    EXPECT_TRUE(texts.contains(QStringLiteral("1. first")));
    EXPECT_TRUE(texts.contains(QStringLiteral("7. seventh")));
    EXPECT_TRUE(formulaIsCode);
    EXPECT_TRUE(blockFormulaIsCode);
    EXPECT_FALSE(texts.join(QString()).contains(QLatin1Char('$')));
}

TEST(MarkdownDocumentTest, SourceTagsBecomeNumberedCirclesOutsideCode)
{
    MarkdownDocument document;
    // Tags stand in the order of the text, not sorted, and the one in a code span is not counted.
    // The stray opening bracket before "page" must disappear.
    document.setMarkdownText(
        QString::fromUtf8("Cited [1], again\u3010page [10] and [9].\n\n`[3]` stays text."), true);
    EXPECT_EQ(document.sourceTags(), (QList<int> { 1, 10, 9 }));
    EXPECT_FALSE(document.toPlainText().contains(QString::fromUtf8("\u3010")));
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("[3]")));

    // The numbers go round as if over nine colours: 10 comes back to the colour of 1, 9 takes the
    // last one, and 0 steps back from the first to the last.
    EXPECT_EQ(sourceTagColor(1, true), sourceTagColor(10, true));
    EXPECT_EQ(sourceTagColor(1, true), getSourceTagColors(true).first());
    EXPECT_EQ(sourceTagColor(9, false), getSourceTagColors(false).last());
    EXPECT_EQ(sourceTagColor(0, true), getSourceTagColors(true).last());
    EXPECT_EQ(getSourceTagColors(true).first().alpha(), 179);
    EXPECT_EQ(getSourceTagColors(false).first().alpha(), 128);
}

TEST(MarkdownDocumentTest, ADocumentBuiltInTheBackgroundArrivesLaidOutAndReadsNoFile)
{
    // A picture the text names is a real file: the document must never read it.
    testing_support::TempFolder folder;
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    // The file has to exist, or the empty resource checked below would only show that there was
    // nothing to load.
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    const QString markdown = QStringLiteral("![pic](%1)\n\nSee [1].\n\n```js\nlet a = 1;\n```")
                                 .arg(QUrl::fromLocalFile(picture).toString());

    QFuture<std::shared_ptr<MarkdownDocument>> building =
        MarkdownDocument::buildInBackground(markdown, true, 400);
    // Asking for result() at once would block this thread until the build is done.
    ASSERT_TRUE(waitUntil([&] { return building.isFinished(); }));
    const std::shared_ptr<MarkdownDocument> document = building.result();
    // A QObject belongs to one thread, so the finished document must have been moved to the one
    // that is going to use it.
    EXPECT_EQ(document->thread(), QThread::currentThread());
    EXPECT_EQ(document->textWidth(), 400);
    EXPECT_EQ(document->sourceTags(), QList<int> { 1 });
    EXPECT_EQ(document->codeBlocks().size(), 1);
    EXPECT_TRUE(document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isNull());

    // A viewer shows it as it is, with the copy button of its code block.
    TestWindow window;
    auto *viewer = window.add(new MarkdownViewer(QString()));
    viewer->showDocument(document, markdown);
    // The same object, not a copy: the layout made in the background at width 400 is put to use as
    // it is.
    EXPECT_EQ(viewer->markdownDocument(), document.get());
    EXPECT_EQ(viewer->codeFields().size(), 1);
    EXPECT_GT(viewer->heightForWidth(400), 0);
}

TEST(MarkdownViewerTest, SourceTagsCallTheCallbackOnlyWhenThereIsOne)
{
    TestWindow window;
    QStringList tapped;
    auto *withCallback = window.add(new MarkdownViewer(
        QStringLiteral("See [2] here."), [&tapped](QWidget *, const QString &n) { tapped.append(n); }));
    auto *without = window.add(new MarkdownViewer(QStringLiteral("See [2] here.")));

    // The viewer gives the place of a tag in viewport coordinates, if it has such a tag, so the
    // test does not depend on fonts or line breaks.
    const auto point = withCallback->sourceTagPoint(2);
    ASSERT_TRUE(point);
    QTest::mouseClick(withCallback->viewport(), Qt::LeftButton, {}, *point);
    EXPECT_EQ(tapped, QStringList { QStringLiteral("2") });

    const auto other = without->sourceTagPoint(2);
    ASSERT_TRUE(other);
    QTest::mouseClick(without->viewport(), Qt::LeftButton, {}, *other);
    // A click on a tag without a callback must do no harm; the count stays at the one tap from the
    // first viewer.
    EXPECT_EQ(tapped.size(), 1);
}

TEST(MarkdownViewerTest, CopyButtonCopiesAndShowsCopiedForTwoSeconds)
{
    TestWindow window;
    auto *viewer = window.add(new MarkdownViewer(QStringLiteral("```js\nlet a = 1;\n```")));
    ASSERT_EQ(viewer->codeFields().size(), 1);
    CodeField *field = viewer->codeFields().first();
    EXPECT_EQ(field->buttonLabel(), translate(QStringLiteral("action_copy")));

    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, viewer->copyButtonRect(0).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("let a = 1;"));
    EXPECT_TRUE(field->isCopied());
    EXPECT_EQ(field->buttonLabel(), translate(QStringLiteral("ai.copied")));

    // A second copy within the two seconds does not push the end back.
    QTest::qWait(1000);
    field->copy();
    // The first copy ends 2000 ms after the click. About 1000 have passed, so the wait reaches to
    // 2500: enough for that end, but too short for one moved to 3000 by the second copy.
    EXPECT_TRUE(waitUntil([&] { return !field->isCopied(); }, 1500));
    EXPECT_EQ(field->buttonLabel(), translate(QStringLiteral("action_copy")));
}

TEST(LinkedTextTest, ShowsLinksHumanisedAndTheTextAsPlainText)
{
    struct Case
    {
        QString text;
        QString shown;
        QStringList urls;
    };
    // In turn: a link with another scheme is shown in full; a web link loses its scheme and leaves
    // the full stop out of its address; a mail link loses "mailto:"; a phone number is no link.
    const Case cases[] = {
        { QStringLiteral("open app://x now"),
          QStringLiteral("open app://x now"),
          { QStringLiteral("app://x") } },
        { QStringLiteral("See https://example.org/a."),
          QStringLiteral("See example.org/a."),
          { QStringLiteral("https://example.org/a") } },
        { QStringLiteral("Write to mailto:me@example.org"),
          QStringLiteral("Write to me@example.org"),
          { QStringLiteral("mailto:me@example.org") } },
        { QStringLiteral("call 555-123-4567"), QStringLiteral("call 555-123-4567"), {} },
    };
    for (const Case &c : cases) {
        LinkedText text(c.text);
        EXPECT_EQ(text.shownText(), c.shown) << c.text.toStdString();
        EXPECT_EQ(text.linkUrls(), c.urls) << c.text.toStdString();
    }

    LinkedText empty(std::nullopt);
    EXPECT_TRUE(empty.shownText().isEmpty());
    LinkedText markup(QStringLiteral("<b>bold</b> & https://a.org"));
    // text() holds markup, so the characters typed by a user must be escaped there, or they would
    // turn into formatting.
    EXPECT_TRUE(markup.text().contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;")));
}

// Records the links handed to the system.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls the handler by its name, so this has to be a slot and its name must
    // match the "open" given to setUrlHandler.
    void open(const QUrl &url) { opened.append(url); }
};

TEST(LinkOpenerTest, WebMailPhoneAndOwnLinksOpenDirectlyOthersAskFirst)
{
    UrlRecorder recorder;
    const QStringList schemes { QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("quorvel"),
                                QStringLiteral("ftp") };
    // The ftp scheme is caught as well, since the test says yes to it once.
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    TestWindow window;

    EXPECT_TRUE(await(LinkOpener::open(window.window(), QStringLiteral("https://example.org"))));
    EXPECT_TRUE(await(LinkOpener::open(window.window(), QStringLiteral("mailto:me@example.org"))));
    EXPECT_TRUE(await(LinkOpener::open(window.window(), QStringLiteral("quorvel://open_task?uuid=1"))));
    EXPECT_EQ(recorder.opened.size(), 3);
    // Only asks for the decision: no handler is set for tel, so opening it would reach the system.
    EXPECT_TRUE(LinkOpener::opensDirectly(QUrl(QStringLiteral("tel:+123"))));

    // The answer has to be set before the link is opened, because the question comes up during the
    // call. After "no" the count must stay at 3.
    MessageDialogTestSeam::answerNextWithButton(1); // "no"
    EXPECT_FALSE(await(LinkOpener::open(window.window(), QStringLiteral("ftp://files.example.org/x"))));
    EXPECT_EQ(recorder.opened.size(), 3);
    MessageDialogTestSeam::answerNextWithButton(0); // "yes"
    EXPECT_TRUE(await(LinkOpener::open(window.window(), QStringLiteral("ftp://files.example.org/x"))));
    EXPECT_EQ(recorder.opened.size(), 4);
    MessageDialogTestSeam::clear();

    // The handlers are registered for the whole process while the recorder is local to this test.
    // All the checks above are EXPECTs, so a failed one does not skip this step.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "markdown_test.moc"
