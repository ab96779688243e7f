/*
 * Shows, selects and copies long text without laying it all out at once. contentOf() turns the raw
 * text into shown text and link ranges, and layOutMore() splits the shown text into segments for
 * one width: a first screen at once, the rest in short steps driven by m_steps. Painting and hit
 * testing find a segment by its y and take its text layout from layoutOf(). m_pass is the width in
 * use, m_otherPasses holds recent widths, and m_layouts belongs to m_pass alone, so a new width,
 * text or font must drop it. Const methods also lay out on demand.
 */
#include "core/presentation/widgets/linked_text_view.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/linkifier.h"
#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/linked_text.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFutureWatcher>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace {

// Characters laid out by one text layout. A line never holds more: a line of the widest window
// holds a few hundred.
constexpr int kLinkedViewWindow = 4096;
// Lines laid out before the first frame, in pixels: more than a screen shows of the text.
constexpr qreal kLinkedViewFirstScreen = 2400;
// The time one step of the remaining layout may take between passes of the event loop.
constexpr qint64 kLinkedViewStepMs = 8;
// Laid-out segments kept for painting and hit testing; others are laid out again when shown.
constexpr std::size_t kLinkedViewKeptLayouts = 48;
// Widths whose laid-out lines are kept besides the current one.
constexpr std::size_t kLinkedViewOtherWidths = 3;
// A longer text has its links found off the UI thread; its start, up to a space or line feed,
// is shown meanwhile (more than the first screen holds).
constexpr qsizetype kLinkedViewAtOnce = 64 * 1024;
// Must not exceed kLinkedViewAtOnce: the constructor reads the text at this position, which only a
// longer text is sure to have.
constexpr qsizetype kLinkedViewStart = 32 * 1024;

const QColor kLinkedViewLinkColor(0x66, 0xA1, 0xFF);

} // namespace

LinkedTextView::LinkedTextView(const QString &text, std::optional<TextStyle> style, QWidget *parent)
    : QWidget(parent)
    , m_style(style.value_or(TextStyle { .size = 16 }))
{
    // The raw length stands in for the shown length in estimatedHeight() until the whole text has
    // been searched for links.
    m_textLength = int(text.size());
    if (text.size() <= kLinkedViewAtOnce) {
        Content content = contentOf(text);
        m_shown = std::move(content.shown);
        m_links = std::move(content.links);
    } else {
        // Stepping back to just after a space keeps a word or address from being split between the
        // start and the rest.
        qsizetype cut = kLinkedViewStart;
        while (cut > 0 && !text.at(cut - 1).isSpace())
            --cut;
        // No space in the first 32768 characters: cut there anyway, or one character earlier if
        // the cut would separate the two halves of a surrogate pair.
        if (cut == 0)
            cut = text.at(kLinkedViewStart - 1).isHighSurrogate() ? kLinkedViewStart - 1 : kLinkedViewStart;
        Content start = contentOf(text.left(cut));
        m_shown = std::move(start.shown);
        m_links = std::move(start.links);
        m_complete = false;
        // As a child of the widget the watcher dies with it, so a result that comes too late
        // reaches nobody. The worker runs a static function on its own copy of the text and
        // touches no member.
        auto *watcher = new QFutureWatcher<Content>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            adopt(watcher->result());
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(&LinkedTextView::contentOf, text));
    }
    setFont(m_style.font());
    setFocusPolicy(Qt::ClickFocus);
    // Moves must arrive with no button held too, so that the cursor can change over a link.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would go by sizeHint() and not ask heightForWidth().
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Screen readers read the text as shown, as they read a label.
    AccessibleDescription::describe(this,
                                    { .role = QAccessible::StaticText, .name = [this] { return m_shown; } });
    // A zero interval fires on each pass of the event loop, so input and painting get their turn
    // between steps.
    m_steps.setInterval(0);
    connect(&m_steps, &QTimer::timeout, this, &LinkedTextView::continueLayout);
    ThemeHolder::follow(this, [this] {
        m_color = m_style.colorOr(ui::appColors(this).contrastTextColor);
        update();
    });
}

LinkedTextView::~LinkedTextView() = default;

LinkedTextView::Content LinkedTextView::contentOf(const QString &text)
{
    // One pass over the elements: the shown text and where its links lie in it.
    Content content;
    content.shown.reserve(text.size());
    for (const LinkifyElement &element : linkify(text)) {
        const int start = int(content.shown.size());
        content.shown += LinkedText::shownElementText(element);
        // A link that shows nothing would be an empty range that no position can hit, so it is
        // left out.
        if (element.isLink() && content.shown.size() > start)
            content.links.push_back(Link { start, int(content.shown.size()), element.url });
    }
    return content;
}

// Replaces the start with the whole text. Where the start is a prefix of it, character positions
// keep their meaning, so the selection and most finished segments survive.
void LinkedTextView::adopt(Content content)
{
    const int startLength = int(m_shown.size());
    const bool sameStart = content.shown.startsWith(m_shown);
    m_shown = std::move(content.shown);
    m_links = std::move(content.links);
    m_complete = true;
    // This is an index into the list just replaced. A click under way then no longer opens a link
    // on release.
    m_pressedLink = -1;
    dropLayouts();
    if (!sameStart) {
        // Cannot happen for a start cut at a space; shown anew all the same.
        select(0, 0);
        m_pass = Pass {};
        m_otherPasses.clear();
        ensurePassAt(width());
    } else {
        // Lines laid out up to the end of the start continue with the rest of the text.
        const auto resume = [startLength](Pass &pass) {
            // A segment whose window reached the end of the start broke its last line as if the
            // text ended there, so it is laid out again. With a start of 32000 characters, a
            // segment whose window ends at 32000 goes, while one whose window ended at 28746
            // stays.
            while (!pass.segments.empty() && pass.segments.back().windowEnd >= startLength)
                pass.segments.pop_back();
            pass.laidChars = pass.segments.empty() ? 0 : pass.segments.back().end;
            pass.laidHeight =
                pass.segments.empty() ? 0 : pass.segments.back().y + pass.segments.back().height;
            pass.done = false;
        };
        resume(m_pass);
        for (Pass &pass : m_otherPasses)
            resume(pass);
        // ensurePassAt() stores no width below 1, so a positive width means a pass is in use.
        // Otherwise the first call to ensurePassAt() starts the steps.
        if (m_pass.width > 0)
            m_steps.start();
    }
    updateGeometry();
    update();
}

QStringList LinkedTextView::linkUrls() const
{
    QStringList urls;
    urls.reserve(qsizetype(m_links.size()));
    for (const Link &link : m_links)
        urls.append(link.url);
    return urls;
}

QString LinkedTextView::selectedText() const
{
    return m_shown.mid(std::min(m_anchor, m_cursor), std::abs(m_cursor - m_anchor));
}

// Only reports and lays nothing out. While just the start is shown the answer is false, even if
// that start is fully laid out.
bool LinkedTextView::isLaidOut() const
{
    if (!m_complete)
        return false;
    if (m_pass.width == width())
        return m_pass.done;
    return std::any_of(m_otherPasses.cbegin(), m_otherPasses.cend(),
                       [this](const Pass &pass) { return pass.width == width() && pass.done; });
}

QRect LinkedTextView::linkRect(int index) const
{
    if (index < 0 || index >= int(m_links.size()))
        return {};
    ensurePassAt(width());
    const Link &link = m_links.at(std::size_t(index));
    if (link.start >= m_pass.laidChars)
        return {};
    // Finds the first segment that ends after the link's start. Ends are excluded, so with
    // segments ending at 4000 and 8000 a link starting at 4000 is in the second.
    const auto found =
        std::upper_bound(m_pass.segments.cbegin(), m_pass.segments.cend(), link.start,
                         [](int position, const Segment &segment) { return position < segment.end; });
    if (found == m_pass.segments.cend())
        return {};
    const Segment &segment = *found;
    QTextLayout *layout = layoutOf(int(found - m_pass.segments.cbegin()));
    const int from = link.start - segment.start;
    const QTextLine line = layout->lineForTextPosition(from);
    if (!line.isValid())
        return {};
    const int lineEnd = line.textStart() + line.textLength();
    // A link that wraps is cut at the end of its first line, so the rectangle covers that part
    // alone.
    const int to = std::min(link.end - segment.start, lineEnd);
    const qreal left = line.cursorToX(from);
    const qreal right = line.cursorToX(to);
    return QRectF(left, segment.y + line.y(), std::max<qreal>(1, right - left), line.height())
        .toAlignedRect();
}

// Asking for a height also makes that width the current pass. Painting and hit testing therefore
// call ensurePassAt(width()) before they use m_pass.
int LinkedTextView::heightForWidth(int width) const
{
    ensurePassAt(width);
    return estimatedHeight(m_pass);
}

QSize LinkedTextView::sizeHint() const
{
    // No layout for a guessed width: the layouts ask the height for the width they give.
    if (m_pass.width > 0)
        return { m_pass.width, estimatedHeight(m_pass) };
    const QFontMetrics metrics(font());
    return { 400, metrics.lineSpacing() };
}

QSize LinkedTextView::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.averageCharWidth() * 4, metrics.lineSpacing() };
}

void LinkedTextView::ensurePassAt(int width) const
{
    width = std::max(width, 1);
    if (m_pass.width == width)
        return;
    // Layouts are kept by segment index, and the same index means other text at another width.
    dropLayouts();
    Pass previous = std::move(m_pass);
    const auto kept = std::find_if(m_otherPasses.begin(), m_otherPasses.end(),
                                   [width](const Pass &pass) { return pass.width == width; });
    const bool known = kept != m_otherPasses.end();
    if (known) {
        m_pass = std::move(*kept);
        m_otherPasses.erase(kept);
    } else {
        m_pass = Pass { .width = width };
    }
    if (previous.width > 0) {
        // Most recent first, so the width unused for longest drops off the end. A layout that
        // tries a few widths in turn finds them again without new work.
        m_otherPasses.insert(m_otherPasses.begin(), std::move(previous));
        if (m_otherPasses.size() > kLinkedViewOtherWidths)
            m_otherPasses.pop_back();
    }
    // The first screen at once, the rest in steps (started here, since the layouts of a widget
    // being built ask for its height before it is shown).
    if (!known)
        layOutMore(kLinkedViewFirstScreen, std::numeric_limits<qint64>::max());
    if (!m_pass.done)
        m_steps.start();
}

bool LinkedTextView::layOutMore(qreal height, qint64 budgetMs) const
{
    Pass &pass = m_pass;
    QElapsedTimer clock;
    clock.start();
    bool added = false;
    const int total = int(m_shown.size());
    // Time is checked between windows, not within one, so a call may overrun its budget by one
    // window. With a positive budget, an unfinished pass normally gains at least one segment per
    // call.
    while (!pass.done && pass.laidHeight < height && clock.elapsed() < budgetMs) {
        const int start = pass.laidChars;
        const int windowEnd = std::min(total, start + kLinkedViewWindow);
        std::unique_ptr<QTextLayout> layout = makeLayout(start, windowEnd);
        layout->beginLayout();
        qreal y = 0;
        int lines = 0;
        int end = start;
        int lastStart = start;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(pass.width);
            line.setPosition(QPointF(0, y));
            lastStart = start + line.textStart();
            end = start + line.textStart() + line.textLength();
            y += line.height();
            ++lines;
        }
        layout->endLayout();
        // Unless the window reached the end of the text, its last line may have been cut by the
        // window: the next window starts with it, so that every line breaks where it would in one
        // layout of the whole text.
        if (windowEnd < total && lines > 1) {
            const QTextLine last = layout->lineAt(lines - 1);
            y -= last.height();
            --lines;
            end = lastStart;
        }
        // The end has to move past the start, or the loop would lay out the same window for ever.
        // At the end of the text this also counts characters that no line took, so the pass can
        // finish.
        if ((windowEnd == total && end < total) || end <= start)
            end = windowEnd;
        pass.segments.push_back(Segment { start, end, windowEnd, lines, pass.laidHeight, y });
        pass.laidChars = end;
        pass.laidHeight += y;
        pass.done = end >= total;
        added = true;
    }
    return added;
}

// One timer step. A hidden widget goes on with the width last asked for; a visible one first
// returns to its own width, since heightForWidth() may have switched the pass.
void LinkedTextView::continueLayout()
{
    // The width shown comes first.
    if (isVisible())
        ensurePassAt(width());
    if (m_pass.done) {
        m_steps.stop();
        return;
    }
    const qreal before = m_pass.laidHeight;
    layOutMore(std::numeric_limits<qreal>::max(), kLinkedViewStepMs);
    if (m_pass.done)
        m_steps.stop();
    // The parent's layout is disturbed only when the estimate differs from the present height, not
    // on every step.
    if (m_pass.width == width() && estimatedHeight(m_pass) != height())
        updateGeometry();
    // The top is rounded down and the height up with one pixel more, so fractional line heights
    // leave no unpainted strip.
    const QRect added(0, int(before), width(), int(std::ceil(m_pass.laidHeight - before)) + 1);
    if (!visibleRegion().intersected(added).isEmpty())
        update(added);
}

int LinkedTextView::estimatedHeight(const Pass &pass) const
{
    if (m_shown.isEmpty() && m_complete)
        return QFontMetrics(font()).lineSpacing();
    // The part not yet laid out is assumed to be as dense as the part that is: 3000 pixels for
    // 10000 of 50000 characters gives 3000 + 0.3 * 40000 = 15000. The figure settles to the exact
    // height as the steps advance.
    const int total = m_complete ? int(m_shown.size()) : std::max(m_textLength, int(m_shown.size()));
    qreal height = pass.laidHeight;
    if (pass.laidChars > 0 && pass.laidChars < total)
        height += pass.laidHeight / pass.laidChars * (total - pass.laidChars);
    return int(std::ceil(height));
}

std::unique_ptr<QTextLayout> LinkedTextView::makeLayout(int start, int windowEnd) const
{
    QString text = m_shown.mid(start, windowEnd - start);
    // Line feeds end lines within one layout.
    std::replace(text.begin(), text.end(), QChar(QLatin1Char('\n')), QChar(QChar::LineSeparator));
    // The widget is passed as the paint device so that text is measured at its resolution. The
    // replacement above swaps one character for one, so positions in the layout still match
    // m_shown.
    auto layout = std::make_unique<QTextLayout>(text, font(), const_cast<LinkedTextView *>(this));
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // A word wider than the view, such as a long address, breaks inside instead of running past
    // the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats;
    // Starts at the first link that ends after the window's start and clips each to the window: a
    // link from 4090 to 4110 in a window from 4100 is formatted from 0 to 10.
    auto link = std::lower_bound(m_links.cbegin(), m_links.cend(), start,
                                 [](const Link &l, int position) { return l.end <= position; });
    QTextCharFormat linkFormat;
    linkFormat.setForeground(kLinkedViewLinkColor);
    linkFormat.setFontUnderline(true);
    for (; link != m_links.cend() && link->start < windowEnd; ++link) {
        const int from = std::max(link->start, start) - start;
        const int to = std::min(link->end, windowEnd) - start;
        formats.append(QTextLayout::FormatRange { from, to - from, linkFormat });
    }
    layout->setFormats(formats);
    return layout;
}

// Returns a layout owned by m_layouts. Use the pointer at once: a later call may evict it, and
// dropLayouts() destroys it. A hit moves the index to the back of m_layoutOrder, so the front is
// the one unused for longest.
QTextLayout *LinkedTextView::layoutOf(int index) const
{
    const auto kept = m_layouts.find(index);
    if (kept != m_layouts.end()) {
        m_layoutOrder.remove(index);
        m_layoutOrder.push_back(index);
        return kept->second.get();
    }
    const Segment &segment = m_pass.segments.at(std::size_t(index));
    // Uses the same window and line count as layOutMore(), so the lines break in the same places.
    // The last line left to the next segment is not created here and so is not drawn twice.
    std::unique_ptr<QTextLayout> layout = makeLayout(segment.start, segment.windowEnd);
    layout->beginLayout();
    qreal y = 0;
    for (int n = 0; n < segment.lines; ++n) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(m_pass.width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    QTextLayout *shown = layout.get();
    m_layouts.emplace(index, std::move(layout));
    m_layoutOrder.push_back(index);
    while (m_layoutOrder.size() > kLinkedViewKeptLayouts) {
        m_layouts.erase(m_layoutOrder.front());
        m_layoutOrder.pop_front();
    }
    return shown;
}

void LinkedTextView::dropLayouts() const
{
    m_layouts.clear();
    m_layoutOrder.clear();
}

// Gives -1 only when there are no segments. A y above the text gives the first segment and one
// below it the last, so callers that care check the bounds themselves. With segments at 0, 900 and
// 1800, y = 900 gives index 1.
int LinkedTextView::segmentAt(qreal y) const
{
    const std::vector<Segment> &segments = m_pass.segments;
    if (segments.empty())
        return -1;
    const auto found = std::upper_bound(segments.cbegin(), segments.cend(), y,
                                        [](qreal at, const Segment &segment) { return at < segment.y; });
    return std::max(0, int(found - segments.cbegin()) - 1);
}

void LinkedTextView::paintEvent(QPaintEvent *event)
{
    ensurePassAt(width());
    const QRect area = event->rect();
    // Lines scrolled into view before the steps reached them are laid out now.
    if (!m_pass.done && m_pass.laidHeight < area.bottom() + 1)
        layOutMore(area.bottom() + 1, kLinkedViewStepMs * 4);
    QPainter painter(this);
    painter.setPen(m_color);
    const int from = std::min(m_anchor, m_cursor);
    const int to = std::max(m_anchor, m_cursor);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    for (int index = std::max(0, segmentAt(area.top())); index < int(m_pass.segments.size()); ++index) {
        const Segment &segment = m_pass.segments.at(std::size_t(index));
        if (segment.y > area.bottom())
            break;
        QList<QTextLayout::FormatRange> selections;
        // Selection positions count from the start of the text, format ranges from the start of
        // the segment: a selection from 100 to 5000 marks 0 to 1000 in a segment that begins at
        // 4000.
        if (from < to && from < segment.end && to > segment.start) {
            const int start = std::max(from, segment.start) - segment.start;
            const int end = std::min(to, segment.end) - segment.start;
            selections.append(QTextLayout::FormatRange { start, end - start, selected });
        }
        layoutOf(index)->draw(&painter, QPointF(0, segment.y), selections, QRectF(area));
    }
}

void LinkedTextView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensurePassAt(width());
}

void LinkedTextView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the line breaks at every width, so the remembered passes go as well.
    if (event->type() == QEvent::FontChange) {
        dropLayouts();
        m_pass = Pass {};
        m_otherPasses.clear();
        updateGeometry();
        update();
    }
}

int LinkedTextView::positionAt(const QPointF &point, QTextLine::CursorPosition mode) const
{
    ensurePassAt(width());
    const int index = segmentAt(point.y());
    if (index < 0)
        return 0;
    // Below the last line the answer is the end of what is laid out, which can lie before the end
    // of the text while steps are still running.
    if (point.y() >= m_pass.laidHeight)
        return m_pass.laidChars;
    const Segment &segment = m_pass.segments.at(std::size_t(index));
    QTextLayout *layout = layoutOf(index);
    const qreal y = point.y() - segment.y;
    for (int n = 0; n < layout->lineCount(); ++n) {
        const QTextLine line = layout->lineAt(n);
        // The first and last lines also take points above and below them, so a drag outside the
        // text still selects.
        if (y < line.y() + line.height() || n == layout->lineCount() - 1)
            return segment.start + line.xToCursor(point.x(), mode);
    }
    return segment.start;
}

// Stricter than positionAt(): a point outside the lines gives -1 instead of the nearest character.
int LinkedTextView::linkAt(const QPointF &point) const
{
    if (m_links.empty())
        return -1;
    ensurePassAt(width());
    const int index = segmentAt(point.y());
    if (index < 0 || point.y() >= m_pass.laidHeight || point.y() < 0)
        return -1;
    const Segment &segment = m_pass.segments.at(std::size_t(index));
    QTextLayout *layout = layoutOf(index);
    const qreal y = point.y() - segment.y;
    for (int n = 0; n < layout->lineCount(); ++n) {
        const QTextLine line = layout->lineAt(n);
        if (y < line.y() || y >= line.y() + line.height())
            continue;
        // xToCursor() picks the nearest character, so without this check the blank space after a
        // line ending in a link would count as the link.
        if (point.x() < line.x() || point.x() > line.x() + line.naturalTextWidth())
            return -1;
        return linkContaining(segment.start + line.xToCursor(point.x(), QTextLine::CursorOnCharacter));
    }
    return -1;
}

// Finds the first link that ends after the position, then checks that it has begun. For a link
// from 4 to 9, position 8 is inside and 9 is not.
int LinkedTextView::linkContaining(int position) const
{
    const auto found = std::upper_bound(m_links.cbegin(), m_links.cend(), position,
                                        [](int at, const Link &link) { return at < link.end; });
    if (found == m_links.cend() || found->start > position)
        return -1;
    return int(found - m_links.cbegin());
}

// The anchor is where the selection began and the cursor where it is now. Either may be the
// larger, so readers of the pair order it first.
void LinkedTextView::select(int anchor, int cursor)
{
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    update();
}

void LinkedTextView::copyTo(bool selectionClipboard) const
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard as it was, so a plain click does not wipe it.
    if (text.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (selectionClipboard) {
        if (clipboard->supportsSelection())
            clipboard->setText(text, QClipboard::Selection);
    } else {
        clipboard->setText(text);
    }
}

void LinkedTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPoint = event->position().toPoint();
    // Only remembered here; the link opens on release, if the pointer is still on it and has not
    // been dragged.
    m_pressedLink = linkAt(event->position());
    m_dragged = false;
    m_selecting = true;
    const int position = positionAt(event->position());
    select((event->modifiers() & Qt::ShiftModifier) ? m_anchor : position, position);
}

void LinkedTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_selecting) {
        setCursor(linkAt(event->position()) >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return;
    }
    // Small movements still count as a click. Once the distance is passed m_dragged stays set, so
    // returning to the press point goes on selecting.
    if (!m_dragged &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    select(m_anchor, positionAt(event->position()));
}

void LinkedTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selecting) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    const int pressed = m_pressedLink;
    m_pressedLink = -1;
    if (!m_dragged && pressed >= 0 && linkAt(event->position()) == pressed) {
        // Collapses a selection that a press with Shift may have extended, so that opening a link
        // leaves nothing marked.
        select(m_cursor, m_cursor);
        LinkOpener::open(this, m_links.at(std::size_t(pressed)).url);
        return;
    }
    copyTo(true);
}

void LinkedTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer; only its neighbourhood is searched.
    const int position = positionAt(event->position(), QTextLine::CursorOnCharacter);
    // Takes 512 characters from 256 before the position: for position 1000 the piece begins at 744
    // and the position within it is 256. A longer word is selected only as far as the piece
    // reaches.
    const int from = std::max(0, position - 256);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_shown.mid(from, 512));
    finder.setPosition(position - from);
    // On the first character of a word the position is already a boundary, and stepping back would
    // take in what comes before it.
    const qsizetype start = finder.isAtBoundary() ? position - from : finder.toPreviousBoundary();
    finder.setPosition(position - from);
    const qsizetype end = finder.toNextBoundary();
    if (start >= 0 && end > start)
        select(from + int(start), from + int(end));
    // The release that follows a double click must neither change the selection nor open a link.
    m_selecting = false;
    copyTo(true);
}

void LinkedTextView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copyTo(false);
        return;
    }
    if (event == QKeySequence::SelectAll) {
        select(0, int(m_shown.size()));
        return;
    }
    // Other keys go to the base class, which ignores them so that a parent can handle them.
    QWidget::keyPressEvent(event);
}

void LinkedTextView::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when closed. The copy action reads
    // the selection when it is chosen, not when the menu opens.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(translate(QStringLiteral("action_copy")));
    copy->setEnabled(m_anchor != m_cursor);
    connect(copy, &QAction::triggered, this, [this] { copyTo(false); });
    menu->popup(event->globalPos());
}
