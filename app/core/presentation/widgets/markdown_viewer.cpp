/*
 * Shows markdown in a text browser and paints the cards and copy buttons of its code blocks
 * underneath the text. The document is either built here by rebuild() or handed over through
 * showDocument(), and both ways recreate m_codeFields in the order of the document's codeBlocks(),
 * so one index names the same block in both lists. Painting, hit testing and clicks use the same
 * rectangle helpers, which turn document positions into viewport positions. m_dark holds the
 * brightness the document was built for and decides whether a theme change needs a rebuild.
 */
#include "core/presentation/widgets/markdown_viewer.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/code_field.h"
#include "core/presentation/widgets/code_highlighter.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/markdown_document.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtWidgets/QScrollBar>

namespace {
constexpr qreal cardRadius = 8;
constexpr int buttonIconSize = 15;
constexpr int buttonGap = 6;
} // namespace

MarkdownViewer::MarkdownViewer(const QString &markdown, SourceTap onSourceTap, QWidget *parent)
    : QTextBrowser(parent)
    , m_markdown(markdown)
    , m_onSourceTap(std::move(onSourceTap))
    , m_document(new MarkdownDocument(this))
{
    setFrameShape(QFrame::NoFrame);
    // The viewer is given the height of its content, so only content that is too wide needs a bar.
    // heightForWidth() reserves room for that one.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click on a link then only emits anchorClicked, connected below; otherwise the browser
    // would load the target in place of the text.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                            Qt::LinksAccessibleByMouse);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    // Move events have to arrive without a pressed button, so that mouseMoveEvent() can change the
    // cursor on hover.
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal { height: 8px; background: transparent; margin: 0; }"
        "QScrollBar::handle:horizontal { background: rgba(142, 142, 147, 0.5); border-radius: 4px; "
        "min-width: 32px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"));
    setDocument(m_document);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { LinkOpener::open(this, url.toString()); });
    rebuild();
    // The document is built again only when the viewer comes under a theme of the other brightness.
    ThemeHolder::follow(this, [this] {
        // A theme of the same brightness can still bring another accent colour, which the palette
        // uses for the selection.
        if (m_dark != ui::isDarkMode(this))
            rebuild();
        else
            applyPalette();
    });
}

void MarkdownViewer::setMarkdownText(const QString &markdown)
{
    m_markdown = markdown;
    rebuild();
}

// A null document is ignored and the current one stays. m_shown shares ownership of the new
// document, while m_document is the plain pointer the other methods work with.
void MarkdownViewer::showDocument(std::shared_ptr<MarkdownDocument> document, const QString &markdown)
{
    if (!document)
        return;
    // The source text is kept too, because a later change of brightness builds the document again
    // from it.
    m_markdown = markdown;
    m_shown = std::move(document);
    m_document = m_shown.get();
    // The editor lays out every document it takes, at its own width. A viewer not shown yet takes
    // the document once it has the width the document was laid out for (given here, delivered
    // when it shows), so that the one layout on this thread is also the last.
    if (!isVisible() && m_document->textWidth() > 0) {
        // textWidth() is the width inside the frame, so the frame is added on both sides: a text
        // width of 600 and a frame of 0 give a widget width of 600.
        resize(int(m_document->textWidth()) + 2 * frameWidth(), height());
        m_adoptPending = true;
    } else {
        adoptDocument();
    }
    // A viewer that no holder reaches yet (made before it is placed) keeps the document's
    // brightness: the follower builds it again if the theme that reaches the viewer differs.
    if (ThemeHolder::holderOf(this) && m_document->isDark() != ui::isDarkMode(this)) {
        // rebuild() sets m_dark, the palette and the code fields itself, so the steps below would
        // only repeat it.
        rebuild();
        return;
    }
    m_dark = m_document->isDark();
    applyPalette();
    makeCodeFields();
    updateGeometry();
    viewport()->update();
}

// Called from showDocument(), or for a pending document from whichever of the resize and show
// events comes first. The flag is cleared before setDocument(), so that a resize event arriving
// meanwhile does not start a second adoption.
void MarkdownViewer::adoptDocument()
{
    m_adoptPending = false;
    QTextDocument *previous = document();
    if (previous == m_document)
        return;
    setDocument(m_document);
    // Later: this may run while Qt walks this viewer's children to show them.
    if (previous && previous->parent() == this)
        previous->deleteLater();
}

// m_dark comes first because the palette and the document's colours depend on it. The code fields
// follow the document, whose new blocks they copy, and updateGeometry() tells the layout that the
// height may have changed.
void MarkdownViewer::rebuild()
{
    m_dark = ui::isDarkMode(this);
    applyPalette();
    m_document->setMarkdownText(m_markdown, m_dark);
    makeCodeFields();
    updateGeometry();
    viewport()->update();
}

// Selected text keeps the normal text colour, so a selection changes only the background behind
// it.
void MarkdownViewer::applyPalette()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, MarkdownDocument::baseTextColor(m_dark));
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, ui::withAlpha(ui::appColors(this).accentColor, 110));
    palette.setColor(QPalette::HighlightedText, MarkdownDocument::baseTextColor(m_dark));
    setPalette(palette);
}

void MarkdownViewer::makeCodeFields()
{
    qDeleteAll(m_codeFields);
    m_codeFields.clear();
    for (const MarkdownDocument::CodeBlock &block : m_document->codeBlocks()) {
        auto *field = new CodeField(block.language, block.code, this);
        // The button's label and icon exist only as painting in paintEvent(), so a changed field
        // needs a repaint of the viewport.
        connect(field, &CodeField::changed, viewport(), qOverload<>(&QWidget::update));
        m_codeFields.append(field);
    }
}

// Measures with the displayed document itself, setting the width for a moment and putting the old
// one back. A content height of 300.2 is rounded up to 301 and returned as 303; if the ideal width
// exceeds the given width and the bar is 8 high, the result is 311.
int MarkdownViewer::heightForWidth(int width) const
{
    auto *document = const_cast<MarkdownDocument *>(m_document);
    const qreal saved = document->textWidth();
    // At the width it is laid out for, the document's size is known without another layout.
    const bool sameWidth = qFuzzyCompare(saved, qreal(width));
    if (!sameWidth)
        document->setTextWidth(width);
    const int height = static_cast<int>(std::ceil(document->size().height()));
    if (!sameWidth)
        document->setTextWidth(saved);
    const int scrollBar = document->idealWidth() > width ? horizontalScrollBar()->sizeHint().height() : 0;
    return height + scrollBar + 2;
}

QSize MarkdownViewer::sizeHint() const
{
    // At the width the text is laid out for, the height needs no second layout.
    const int laidOut = int(m_document->textWidth());
    // Before any layout the text width is not positive, and 480 stands in for it.
    const int width = laidOut > 0 ? laidOut : 480;
    return QSize(width, heightForWidth(width));
}

QSize MarkdownViewer::minimumSizeHint() const
{
    return QSize(100, 20);
}

void MarkdownViewer::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the viewport has its new size when a pending document is
    // laid out in it.
    QTextBrowser::resizeEvent(event);
    if (m_adoptPending)
        adoptDocument();
    updateGeometry();
}

void MarkdownViewer::showEvent(QShowEvent *event)
{
    // Takes a document that no resize event has adopted yet, before the viewer appears.
    if (m_adoptPending)
        adoptDocument();
    QTextBrowser::showEvent(event);
}

QPointF MarkdownViewer::scrollOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Returns the first or last laid-out line of a block in document coordinates. A block without
// lines, or a number that matches no block, yields the block's bounding rectangle instead.
QRectF MarkdownViewer::lineRect(int blockNumber, bool firstLine) const
{
    const QTextBlock block = m_document->findBlockByNumber(blockNumber);
    const QRectF bounds = m_document->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return bounds;
    // A wrapped block has several lines: with three of them, the last is at index 2. Line
    // rectangles are relative to their block, hence the shift by its corner.
    const QTextLine line = layout->lineAt(firstLine ? 0 : layout->lineCount() - 1);
    return line.rect().translated(bounds.topLeft());
}

// Spans from the padding above the header to the padding below the last code line, in viewport
// coordinates. With a header top of 100, a last bottom of 180 and paddings of 10 and 12, the card
// runs from 90 to 192. It is at least as wide as the viewport and grows with wider content.
QRectF MarkdownViewer::cardRect(int index) const
{
    const MarkdownDocument::CodeBlock &code = m_document->codeBlocks().at(index);
    const QRectF header = lineRect(code.headerBlock, true);
    const QRectF last = lineRect(code.lastLine, false);
    const qreal width = std::max<qreal>(m_document->size().width(), viewport()->width());
    const QRectF card(0, header.top() - MarkdownDocument::codeHeaderPadding, width,
                      last.bottom() + MarkdownDocument::codePadding - header.top() +
                          MarkdownDocument::codeHeaderPadding);
    return card.translated(-scrollOffset());
}

qreal MarkdownViewer::dividerY(int index) const
{
    const QRectF header = lineRect(m_document->codeBlocks().at(index).headerBlock, true);
    return header.bottom() + MarkdownDocument::codeHeaderPadding - scrollOffset().y();
}

// The width follows the current label: a label 40 wide gives 15 + 6 + 40 + 16 = 77. The right edge
// is limited to the viewport, so on a card 900 wide in a viewport of 600 the button ends at 592
// and stays visible when the code is scrolled sideways.
QRect MarkdownViewer::copyButtonRect(int index) const
{
    const QRectF card = cardRect(index);
    const QString label = m_codeFields.at(index)->buttonLabel();
    // Must be the font that paintEvent() draws the label with, or the button would not fit its
    // text.
    const int textWidth = QFontMetrics(ui::font(14, 700)).horizontalAdvance(label);
    const int width = buttonIconSize + buttonGap + textWidth + 16;
    const int right = std::min(static_cast<int>(card.right()), viewport()->width()) - 8;
    return QRect(right - width, static_cast<int>(card.top()), width,
                 static_cast<int>(dividerY(index) - card.top()));
}

void MarkdownViewer::paintEvent(QPaintEvent *event)
{
    {
        // This painter must end before the base class opens its own on the same viewport, hence
        // the inner scope. The text is painted afterwards and lies on top of the cards.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const CodeHighlighter::Theme &code =
            m_dark ? CodeHighlighter::darkTheme() : CodeHighlighter::lightTheme();
        const QColor headerColor = QColor::fromRgba(m_dark ? 0xFFFFFFFF : 0xFF070707);
        for (int i = 0; i < m_codeFields.size(); ++i) {
            const QRectF card = cardRect(i);
            painter.setPen(Qt::NoPen);
            painter.setBrush(code.background);
            painter.drawRoundedRect(card, cardRadius, cardRadius);
            const QRect button = copyButtonRect(i);
            painter.fillRect(QRectF(card.left(), dividerY(i), card.width(), 1),
                             QColor::fromRgba(m_dark ? 0xFF000000 : 0xFFB1B1B1));
            // QRect::center() rounds down, which the added 1 makes up for: in a button from 0 to
            // 30 the centre is 14, and the icon spans 7.5 to 22.5, around 15.
            const QRectF icon(button.left() + 8, button.center().y() - buttonIconSize / 2.0 + 1,
                              buttonIconSize, buttonIconSize);
            ui::paintIcon(painter, m_codeFields[i]->isCopied() ? UiIcons::done() : UiIcons::paste(), icon,
                          headerColor);
            painter.setPen(headerColor);
            painter.setFont(ui::font(14, 700));
            painter.drawText(QRectF(icon.right() + buttonGap, button.top(), button.right() - icon.right(),
                                    button.height()),
                             Qt::AlignVCenter | Qt::AlignLeft, m_codeFields[i]->buttonLabel());
        }
    }
    QTextBrowser::paintEvent(event);
}

int MarkdownViewer::copyButtonAt(const QPoint &viewportPosition) const
{
    for (int i = 0; i < m_codeFields.size(); ++i) {
        if (copyButtonRect(i).contains(viewportPosition))
            return i;
    }
    return -1;
}

std::optional<int> MarkdownViewer::sourceTagUnder(const QPoint &viewportPosition) const
{
    // The hit test works in document coordinates: with the text scrolled 50 to the right, a
    // viewport x of 20 becomes 70.
    const QPointF documentPoint = QPointF(viewportPosition) + scrollOffset();
    const int position = m_document->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
    if (position < 0)
        return std::nullopt;
    // The hit may land on either side of the tag's character.
    for (int candidate : { position, position - 1 }) {
        if (const auto number = m_document->sourceTagAt(candidate))
            return number;
    }
    return std::nullopt;
}

std::optional<QPoint> MarkdownViewer::sourceTagPoint(int number) const
{
    for (int position = 0; position < m_document->characterCount(); ++position) {
        // A position without a tag gives an empty optional, which is unequal to every number and
        // is skipped too.
        if (m_document->sourceTagAt(position) != number)
            continue;
        QTextCursor cursor(m_document);
        cursor.setPosition(position);
        const QRect before = cursorRect(cursor);
        // cursorRect() is the caret in front of the tag, in viewport coordinates; the 12 moves the
        // point from there into the tag.
        return QPoint(before.left() + 12, before.center().y());
    }
    return std::nullopt;
}

void MarkdownViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        // The press is kept from the browser, which would start a text selection with it; the
        // action follows on release. Without a callback, source tags are treated as ordinary text.
        if (copyButtonAt(position) >= 0 || (m_onSourceTap && sourceTagUnder(position))) {
            event->accept();
            return;
        }
    }
    QTextBrowser::mousePressEvent(event);
}

void MarkdownViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        const int button = copyButtonAt(position);
        if (button >= 0) {
            m_codeFields[button]->copy();
            return;
        }
        if (m_onSourceTap) {
            if (const auto number = sourceTagUnder(position)) {
                m_onSourceTap(this, QString::number(*number));
                return;
            }
        }
    }
    QTextBrowser::mouseReleaseEvent(event);
}

void MarkdownViewer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    const bool clickable = copyButtonAt(position) >= 0 || (m_onSourceTap && sourceTagUnder(position));
    QTextBrowser::mouseMoveEvent(event);
    // Set after the base class, which chooses a cursor of its own while handling the move.
    if (clickable)
        viewport()->setCursor(Qt::PointingHandCursor);
}
