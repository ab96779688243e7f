/*
 * Turns markdown into a styled text document in a fixed sequence run by setMarkdownText. The
 * source is first rewritten line by line into forms that Qt's importer keeps intact, then
 * imported, and the resulting blocks are restyled in place. Code blocks gain a header line and are
 * recorded by block number, after which bracketed numbers in ordinary text become inline objects
 * drawn by a handler. The later steps recognise code by the block and character formats left by
 * the earlier ones, so their order matters. The same sequence can run on a worker thread, which
 * then hands the finished document to the caller's thread.
 */
#include "core/presentation/widgets/markdown_document.h"

#include "core/presentation/widgets/code_highlighter.h"
#include "core/presentation/widgets/source_tag_colors.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextList>
#include <QtGui/QTextObjectInterface>
#include <QtGui/QTextTable>

namespace {
const QRegularExpression orderedLine(QStringLiteral("^( {0,3})([0-9]+)\\.\\ ([^\\n]+)$"));
const QRegularExpression fenceLine(QStringLiteral("^\\s{0,3}(```|~~~)"));
// Group 1 holds a formula between \( and \), group 2 one between single dollars. A dollar formula
// may not start or end with a space, and its closing dollar may not be followed by a digit, so "$5
// and $6" stays plain text.
const QRegularExpression inlineLatex(QStringLiteral(
    "\\\\\\((.+?)\\\\\\)|(?<![\\$\\\\])\\$(?!\\$)([^\\s$](?:[^$\\n]*?[^\\s$])?)\\$(?![\\$0-9])"));
// An opening U+3010 bracket and the text between it and the number are part of the match, so they
// disappear together with the tag.
const QRegularExpression sourceTag(QStringLiteral("(?:\\x{3010}[^\\[\\n]*?)?\\[([0-9]+)\\]"));

// The double fence keeps a backtick inside the formula from closing the span. Markdown strips the
// padding spaces again; they keep a backtick at either end of the formula apart from the fence.
QString codeSpan(const QString &code)
{
    const QString fence = code.contains(QLatin1Char('`')) ? QStringLiteral("``") : QStringLiteral("`");
    return fence + QLatin1Char(' ') + code + QLatin1Char(' ') + fence;
}

// The importer sets this property on the lines of fenced blocks. Header lines made by
// buildCodeBlocks start from a fresh format and lack it, so they do not count as code.
bool isCodeLine(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

QFont monospace(qreal size)
{
    QFont font(QStringLiteral("monospace"));
    font.setFamilies({ QStringLiteral("monospace"), QStringLiteral("Courier") });
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(static_cast<int>(size));
    return font;
}

// Draws a source tag: a circle 20 across with 2 pixels either side, holding the number.
class SourceTagObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit SourceTagObject(QObject *parent, bool isDark)
        : QObject(parent)
        , m_dark(isDark)
    { }

    // The 24 wide box is the 20 wide circle plus 2 pixels on each side, matching the offset used
    // in drawObject.
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return QSizeF(24, 20); }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                    const QTextFormat &format) override
    {
        // The number travels in the character format, so one handler serves all tags of the
        // document.
        const int number = format.intProperty(MarkdownDocument::sourceTagNumberProperty);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF circle(rect.left() + 2, rect.top(), 20, 20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(sourceTagColor(number, m_dark));
        painter->drawEllipse(circle);
        const QString text = QString::number(number);
        qreal size = 13;
        // Long numbers shrink in half-pixel steps until they fit the 16 pixels left inside the
        // circle, but not below size 6.
        while (size > 6 && QFontMetricsF(ui::font(size, 600)).horizontalAdvance(text) > circle.width() - 4)
            size -= 0.5;
        painter->setFont(ui::font(size, 600));
        painter->setPen(QColor::fromRgba(0xFF1E2022));
        painter->drawText(circle, Qt::AlignCenter, text);
        painter->restore();
    }

private:
    bool m_dark;
};
} // namespace

MarkdownDocument::MarkdownDocument(QObject *parent)
    : QTextDocument(parent)
{ }

QVariant MarkdownDocument::loadResource(int type, const QUrl &name)
{
    // The base class would try to read the named resource, so the refusal has to come before that
    // call.
    if (m_resourcesBlocked)
        return {};
    return QTextDocument::loadResource(type, name);
}

QFuture<std::shared_ptr<MarkdownDocument>> MarkdownDocument::buildInBackground(QString markdown, bool isDark,
                                                                               int textWidth)
{
    // Taken before the task starts, because inside the lambda the current thread is the worker.
    // This thread must still exist when the document is handed over, and it needs an event loop
    // for deleteLater to take effect.
    QThread *home = QThread::currentThread();
    return QtConcurrent::run([markdown = std::move(markdown), isDark, textWidth, home] {
        // Created on the worker without a parent: moveToThread must be called from the thread an
        // object lives on and refuses objects that have a parent.
        auto *document = new MarkdownDocument;
        document->setRawHtmlAllowed(false);
        document->setResourcesBlocked(true);
        document->setMarkdownText(markdown, isDark);
        if (textWidth > 0) {
            document->setTextWidth(textWidth);
            document->size(); // lays the whole text out here, not on the UI thread
        }
        // Comes after all work on the document, which from here on belongs to the other thread.
        // Children such as the highlighter and the tag handler move along with it.
        document->moveToThread(home);
        // Deleted on its new thread whichever thread lets go of it last.
        return std::shared_ptr<MarkdownDocument>(document,
                                                 [](MarkdownDocument *kept) { kept->deleteLater(); });
    });
}

QColor MarkdownDocument::baseTextColor(bool isDark)
{
    return QColor::fromRgba(isDark ? 0xFFFFFFFF : 0xFF070707);
}

// Walks the lines with two exclusive states, inside a fence and inside a formula block; the
// rewriting of inline formulas and list lines applies outside both. The line "3. Milk" becomes
// "3\. Milk" with blank lines around it: the escaped dot stops markdown from building a list and
// renumbering it.
QString MarkdownDocument::prepare(const QString &markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QStringList out;
    bool inFence = false;
    bool inLatexBlock = false;
    QString latexEnd;
    bool previousWasOrdered = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Fenced lines are copied untouched, so dollars and numbered lines in code keep their
        // meaning.
        if (inFence) {
            out.append(line);
            if (fenceLine.match(line).hasMatch())
                inFence = false;
            continue;
        }
        if (inLatexBlock) {
            if (trimmed == latexEnd) {
                out.append(QStringLiteral("```"));
                inLatexBlock = false;
            } else {
                out.append(line);
            }
            continue;
        }
        if (fenceLine.match(line).hasMatch()) {
            inFence = true;
            previousWasOrdered = false;
            out.append(line);
            continue;
        }
        // A formula on lines of its own: $$ ... $$ or \[ ... \].
        if (trimmed == QLatin1String("$$") || trimmed == QLatin1String("\\[")) {
            latexEnd = trimmed == QLatin1String("$$") ? QStringLiteral("$$") : QStringLiteral("\\]");
            inLatexBlock = true;
            previousWasOrdered = false;
            out.append(QStringLiteral("```latex"));
            continue;
        }
        // More than four characters means there is something between the markers: "$$x$$" yields
        // x, while "$$$$" falls through to the ordinary path.
        if (trimmed.size() > 4 &&
            ((trimmed.startsWith(QLatin1String("$$")) && trimmed.endsWith(QLatin1String("$$"))) ||
             (trimmed.startsWith(QLatin1String("\\[")) && trimmed.endsWith(QLatin1String("\\]"))))) {
            out.append(QStringLiteral("```latex"));
            out.append(trimmed.mid(2, trimmed.size() - 4).trimmed());
            out.append(QStringLiteral("```"));
            previousWasOrdered = false;
            continue;
        }

        QString rebuilt;
        qsizetype last = 0;
        // Runs before the ordered-line test so that formulas inside a numbered item are converted
        // too.
        for (auto it = inlineLatex.globalMatch(line); it.hasNext();) {
            const auto match = it.next();
            rebuilt += line.mid(last, match.capturedStart() - last);
            const QString formula = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            rebuilt += codeSpan(formula);
            last = match.capturedEnd();
        }
        rebuilt += line.mid(last);
        const QString text = rebuilt;

        const auto ordered = orderedLine.match(text);
        if (ordered.hasMatch()) {
            // Without a blank line in front, markdown would join the item to the paragraph above.
            // Consecutive items share one blank line, since each item already adds its own after
            // it.
            if (!out.isEmpty() && !out.last().trimmed().isEmpty())
                out.append(QString());
            out.append(ordered.captured(2) + QStringLiteral("\\. ") + ordered.captured(3));
            out.append(QString());
            previousWasOrdered = true;
            continue;
        }
        // Swallows just the first blank line after an item; the flag is then down, so further ones
        // are kept.
        if (previousWasOrdered && trimmed.isEmpty()) {
            previousWasOrdered = false;
            continue; // the blank line after an item is already there
        }
        previousWasOrdered = false;
        out.append(text);
    }
    if (inFence || inLatexBlock)
        out.append(QStringLiteral("```"));
    return out.join(QLatin1Char('\n'));
}

void MarkdownDocument::setMarkdownText(const QString &markdown, bool isDark)
{
    // The old highlighter goes before the text changes, and a new one is attached only after the
    // last step that edits blocks. The recorded code blocks are dropped as well, since their block
    // numbers refer to the old text.
    delete m_highlighter;
    m_highlighter = nullptr;
    m_codeBlocks.clear();
    m_isDark = isDark;
    setDefaultFont(ui::font(baseFontSize));
    setDocumentMargin(0);
    QTextDocument::MarkdownFeatures features = QTextDocument::MarkdownDialectGitHub;
    if (!m_rawHtmlAllowed)
        features |= QTextDocument::MarkdownNoHTML;
    setMarkdown(prepare(markdown), features);
    // Registered before replaceSourceTags inserts the first tag, because the layout asks this
    // handler for the size and the drawing of each one. The document is its parent and owns it.
    documentLayout()->registerHandler(sourceTagObjectType, new SourceTagObject(this, isDark));
    styleBlocks(isDark);
    buildCodeBlocks(isDark);
    replaceSourceTags();
    m_highlighter = new CodeHighlighter(this, isDark);
    m_highlighter->rehighlight();
}

void MarkdownDocument::styleBlocks(bool isDark)
{
    const QColor accent = QColor::fromRgba(0xFF66A1FF);
    const QColor highlight = isDark ? QColor(0xCC, 0xCC, 0xCC, 0x40) : QColor(0xBC, 0xBC, 0xBC, 0x66);
    const QFontMetricsF metrics(ui::font(baseFontSize));
    static const QRegularExpression marker(QStringLiteral("^([0-9]+)\\. "));

    QTextCursor cursor(this);
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        // Code lines get their whole look in buildCodeBlocks.
        if (isCodeLine(block))
            continue;
        QTextBlockFormat format = block.blockFormat();
        const bool inTable = QTextCursor(block).currentTable() != nullptr;
        // Numbered items arrive here as plain paragraphs, because prepare escaped their dot.
        // Lists, table cells and headings are left out even if their text starts with a number.
        if (!block.textList() && !inTable && format.headingLevel() == 0) {
            const auto match = marker.match(block.text());
            if (match.hasMatch()) {
                // An ordered item keeps its number as written, with the text hanging beside it.
                const qreal markerWidth = metrics.horizontalAdvance(match.captured(1) + QLatin1Char('.'));
                // The negative indent pulls the first line back to 6 while wrapped lines start at
                // the full margin. With a marker 14 wide the margin is 26 and the indent -20.
                format.setLeftMargin(6 + markerWidth + 6);
                format.setTextIndent(-(markerWidth + 6));
                format.setBottomMargin(8);
                cursor.setPosition(block.position());
                cursor.setBlockFormat(format);
            }
        }
        if (block.textList()) {
            format.setBottomMargin(8);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
        // Inline code, links.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat charFormat = fragment.charFormat();
            bool changed = false;
            if (charFormat.fontFixedPitch()) {
                charFormat.setBackground(highlight);
                // Only the properties set on this font are applied, so bold, italic and the
                // fixed-pitch flag survive. replaceSourceTags relies on that flag to recognise
                // inline code.
                charFormat.setFont(monospace(baseFontSize - 1), QTextCharFormat::FontPropertiesSpecifiedOnly);
                changed = true;
            }
            if (charFormat.isAnchor()) {
                charFormat.setForeground(accent);
                charFormat.setFontUnderline(true);
                changed = true;
            }
            if (changed) {
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(charFormat);
            }
        }
    }

    // Tables: thin borders in the theme's line colour, some room in the cells.
    for (QTextFrame *frame : rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderBrush(QColor::fromRgba(isDark ? 0xFF3A3C3F : 0xFFD8D8D8));
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellPadding(6);
            format.setCellSpacing(0);
            format.setTopMargin(4);
            format.setBottomMargin(12);
            table->setFormat(format);
        }
    }
}

// Walks forward once, handling each run of code lines that share a language. Inserting a header
// moves only the blocks behind it, so the numbers already recorded for earlier code blocks stay
// valid.
void MarkdownDocument::buildCodeBlocks(bool isDark)
{
    const QColor headerColor = QColor::fromRgba(isDark ? 0xFFFFFFFF : 0xFF070707);
    QTextBlock block = begin();
    while (block.isValid()) {
        if (!isCodeLine(block)) {
            block = block.next();
            continue;
        }
        CodeBlock code;
        code.language = block.blockFormat().stringProperty(QTextFormat::BlockCodeLanguage);

        // The header line goes in front of the first code line.
        QTextCursor cursor(block);
        const QTextBlockFormat codeFormat = block.blockFormat();
        // Splits at the start of the first code line: the empty front half becomes the header, and
        // the text moves to the new block. That block receives the code format, so the loop below
        // still recognises it as code.
        cursor.insertBlock(codeFormat, block.charFormat());
        cursor.movePosition(QTextCursor::PreviousBlock);
        QTextBlockFormat header;
        // The size before appending is the index this block will have in codeBlocks(), which links
        // the header line to its entry.
        header.setProperty(codeHeaderProperty, static_cast<int>(m_codeBlocks.size()));
        header.setTopMargin(cardGap + codeHeaderPadding);
        // Comes to 8 + 1 + 16 = 25 pixels between the header text and the first code line.
        header.setBottomMargin(codeHeaderPadding + 1 + codePadding);
        header.setLeftMargin(codePadding);
        header.setRightMargin(codePadding);
        header.setNonBreakableLines(true);
        cursor.setBlockFormat(header);
        QTextCharFormat headerText;
        headerText.setFont(ui::font(baseFontSize));
        headerText.setForeground(headerColor);
        cursor.setBlockCharFormat(headerText);
        cursor.insertText(code.language, headerText);
        code.headerBlock = cursor.block().blockNumber();

        // Fetched again through the cursor, since the insertion shifted the numbering: code that
        // began at block 4 now has its header at 4 and its first line at 5.
        QTextBlock line = cursor.block().next();
        code.firstLine = line.blockNumber();
        QStringList codeLines;
        QTextBlock lastLine = line;
        // The first pass always succeeds because that line was given the code format above, so a
        // recorded block has at least one line, possibly empty.
        while (line.isValid() && isCodeLine(line) &&
               line.blockFormat().stringProperty(QTextFormat::BlockCodeLanguage) == code.language) {
            QTextCursor lineCursor(line);
            QTextBlockFormat lineFormat = line.blockFormat();
            lineFormat.setLeftMargin(codePadding);
            lineFormat.setRightMargin(codePadding);
            lineFormat.setTopMargin(0);
            lineFormat.setBottomMargin(0);
            lineFormat.setNonBreakableLines(true);
            lineFormat.clearBackground();
            lineCursor.setBlockFormat(lineFormat);
            QTextCharFormat lineChars;
            lineChars.setFont(monospace(codeFontSize));
            lineChars.clearBackground();
            QTextCursor whole(line);
            whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            whole.mergeCharFormat(lineChars);
            codeLines.append(line.text());
            lastLine = line;
            line = line.next();
        }
        QTextCursor lastCursor(lastLine);
        QTextBlockFormat lastFormat = lastLine.blockFormat();
        // Replaces the zero margin set in the loop; only the last line carries the 16 + 8 pixels
        // that close the block.
        lastFormat.setBottomMargin(codePadding + cardGap);
        lastCursor.setBlockFormat(lastFormat);
        code.lastLine = lastLine.blockNumber();
        code.code = codeLines.join(QLatin1Char('\n'));
        m_codeBlocks.append(code);
        // Resumes behind the run, so its lines are not taken for a new code block.
        block = line;
    }
}

void MarkdownDocument::replaceSourceTags()
{
    // Case-sensitive: the tag has no letters, and the search then shares the compiled pattern
    // instead of compiling a case-insensitive copy on every call.
    QTextCursor found = find(sourceTag, 0, QTextDocument::FindCaseSensitively);
    while (!found.isNull()) {
        const QTextBlock block = found.block();
        QTextCursor probe(this);
        // A cursor reports the format of the character before it, so one step past the start reads
        // the first character of the match.
        probe.setPosition(found.selectionStart() + 1);
        const QTextCharFormat format = probe.charFormat();
        // The block tests cover code lines and their headers, the character tests inline code and
        // links. Such text keeps its brackets.
        const bool skip = isCodeLine(block) || block.blockFormat().hasProperty(codeHeaderProperty) ||
            format.fontFixedPitch() || format.isAnchor();
        if (!skip) {
            // The search returns only a cursor, so the pattern is matched again to extract the
            // number: "[7]" gives 7.
            const auto match = sourceTag.match(found.selectedText());
            QTextCharFormat tag;
            tag.setObjectType(sourceTagObjectType);
            tag.setProperty(sourceTagNumberProperty, match.captured(1).toInt());
            tag.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            // Replaces the selected match with a single character, which shortens the document and
            // moves all later positions.
            found.insertText(QString(QChar::ObjectReplacementCharacter), tag);
        }
        // Continues behind the new character after a replacement and behind the untouched match
        // after a skip, so the search always advances.
        found =
            find(sourceTag, found.selectionEnd() > found.position() ? found.selectionEnd() : found.position(),
                 QTextDocument::FindCaseSensitively);
    }
}

std::optional<int> MarkdownDocument::sourceTagAt(int position) const
{
    // The character count includes the final paragraph separator, which cannot be a tag.
    if (position < 0 || position >= characterCount() - 1)
        return std::nullopt;
    if (characterAt(position) != QChar::ObjectReplacementCharacter)
        return std::nullopt;
    QTextCursor cursor(const_cast<MarkdownDocument *>(this));
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    // Images use the same replacement character, so the object type decides.
    if (format.objectType() != sourceTagObjectType)
        return std::nullopt;
    return format.intProperty(sourceTagNumberProperty);
}

// Scans each position, so the cost grows with the length of the text. A number that is cited twice
// appears twice.
QList<int> MarkdownDocument::sourceTags() const
{
    QList<int> numbers;
    for (int position = 0; position < characterCount(); ++position) {
        if (const auto number = sourceTagAt(position))
            numbers.append(*number);
    }
    return numbers;
}

#include "markdown_document.moc"
