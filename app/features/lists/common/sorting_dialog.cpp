/*
 * Shows the sorting modes as a column of rows and reports the chosen one through a callback.
 * rows() is the fixed table behind it: an index into it is also the index into m_rows and the
 * argument of choose(), so the three have to stay in the same order. Mouse releases and the Enter
 * keys both end in choose(), which accepts one choice and then closes the enclosing route. The row
 * highlight is the dialog's own state, since the dialog and not the rows takes the keyboard focus.
 */
#include "features/lists/common/sorting_dialog.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/row_palette.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int checkGap = 8;
constexpr int checkSize = 14;
constexpr int sidePadding = 24;

// One mode: its text shrunk to fit one line and, when marked, in the accent colour with a check.
class SortRow final : public QWidget
{
public:
    SortRow(QString text, bool marked, std::function<void()> onTap)
        : m_text(std::move(text))
        , m_marked(marked)
        , m_onTap(std::move(onTap))
    {
        setFixedHeight(SortingDialog::rowHeight);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_text);
    }

    void setFocused(bool focused)
    {
        m_focused = focused;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const bool dark = ui::isDarkMode(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_focused) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(RowPalette::accentTint));
            painter.drawRoundedRect(QRectF(rect()).adjusted(8, 2, -8, -2), 12, 12);
        }
        QFont textFont = font();
        textFont.setPixelSize(17);
        // The check mark and its gap are taken off the room for the text: at a width of 300, a
        // plain row has 300 - 48 = 252 pixels and a marked one 230.
        const int room = width() - 2 * sidePadding - (m_marked ? checkGap + checkSize : 0);
        // The text shrinks one pixel at a time from 17 and stops at 9 even if it is still too
        // wide; the width is then capped at `room` below and the text is cut off.
        while (textFont.pixelSize() > 9 && QFontMetrics(textFont).horizontalAdvance(m_text) > room)
            textFont.setPixelSize(textFont.pixelSize() - 1);
        painter.setFont(textFont);
        const QColor color = m_marked ? QColor::fromRgba(RowPalette::accent) : RowPalette::titleText(dark);
        painter.setPen(color);
        const int textWidth = std::min(room, QFontMetrics(textFont).horizontalAdvance(m_text));
        const int total = textWidth + (m_marked ? checkGap + checkSize : 0);
        // Text and check are centred as one block. In a marked row 300 wide with a text of 100,
        // the block is 122 wide, so the text starts at 89 and the check area at 197.
        const int left = (width() - total) / 2;
        painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
        if (m_marked) {
            const qreal x = left + textWidth + checkGap;
            const qreal y = height() / 2.0;
            QPen pen(color, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            const QPointF check[] = { { x + 1, y }, { x + 5, y + 4 }, { x + checkSize - 1, y - 5 } };
            painter.drawPolyline(check, 3);
        }
    }
    // The empty override keeps the press accepted, which makes this row the receiver of the
    // matching release; QWidget's own handler would ignore it and pass it to the parent.
    void mousePressEvent(QMouseEvent *) override { }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the row after pressing on it cancels the tap.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_text;
    bool m_marked;
    bool m_focused = false;
    std::function<void()> m_onTap;
};

} // namespace

// The first and the last row carry the same mode, and isReset tells them apart.
const QList<SortingDialog::Row> &SortingDialog::rows()
{
    static const QList<Row> all = {
        { "sort_older_first", QVSortingType::creationDateAsc, false },
        { "sort_newest_first", QVSortingType::creationDateDesc, false },
        { "sort_alphabetically", QVSortingType::alphabetically, false },
        { "sort_manually", QVSortingType::manually, false },
        { "reset_sorting", QVSortingType::creationDateAsc, true },
    };
    return all;
}

SortingDialog::SortingDialog(QVSortingType current, std::function<void(QVSortingType)> onChoice,
                             QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_onChoice(std::move(onChoice))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 16);
    layout->setSpacing(0);
    auto *title = new QLabel(Localization::text(QStringLiteral("sort_list")));
    QFont titleFont = title->font();
    titleFont.setPointSize(26);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    ThemeHolder::follow(title, [title] {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, RowPalette::titleText(ui::isDarkMode(title)));
        title->setPalette(palette);
    });
    layout->addWidget(title);
    layout->addSpacing(24);
    for (int i = 0; i < rows().size(); ++i) {
        const Row &row = rows()[i];
        // With creationDateAsc as the current mode, row 0 gets the check and the reset row, which
        // has the same mode, does not.
        const bool marked = !row.isReset && row.mode == current;
        if (marked)
            m_marked = i;
        auto *view =
            new SortRow(Localization::text(QString::fromLatin1(row.key)), marked, [this, i] { choose(i); });
        m_rows.append(view);
        layout->addWidget(view);
    }
    // The keyboard highlight starts on the marked row; a negative m_marked puts it on the first
    // one.
    setFocusedRow(std::max(0, m_marked));
}

int SortingDialog::markedRow() const
{
    return m_marked;
}

// m_chosen is set before the callback runs, so a second click or key press while the dialog is
// closing reports nothing. The callback runs before the route is closed, and a dialog outside any
// route just reports.
void SortingDialog::choose(int index)
{
    if (m_chosen || index < 0 || index >= m_rows.size())
        return;
    m_chosen = true;
    if (m_onChoice)
        m_onChoice(rows()[index].mode);
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

// The index is clamped and does not wrap: Up on the first row and Down on the last leave the
// highlight where it is. The cast relies on the constructor putting nothing but SortRow objects
// into m_rows.
void SortingDialog::setFocusedRow(int index)
{
    m_focused = std::clamp(index, 0, int(m_rows.size()) - 1);
    for (int i = 0; i < m_rows.size(); ++i)
        static_cast<SortRow *>(m_rows[i])->setFocused(i == m_focused);
}

void SortingDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        setFocusedRow(m_focused - 1);
        break;
    case Qt::Key_Down:
        setFocusedRow(m_focused + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_focused);
        break;
    default:
        // Escape reaches the route, which closes the dialog without a choice.
        QWidget::keyPressEvent(event);
        // Returning here skips the accept() below, which would stop the key from travelling on to
        // the parents.
        return;
    }
    event->accept();
}

// The coroutine finishes when showAnimatedDialog() does, while the choice itself arrives earlier
// through `onChoice`. `content` is also the timer's context object, so the focus call is dropped
// if the dialog is destroyed first.
QCoro::Task<> SortingDialog::show(QWidget *context, QVSortingType current,
                                  std::function<void(QVSortingType)> onChoice)
{
    auto *content = new SortingDialog(current, std::move(onChoice));
    auto *card = new RoundedDialog(dialogWidth, content);
    // The keys go to the rows once the dialog is on screen.
    QTimer::singleShot(0, content, [content] { content->setFocus(); });
    co_await showAnimatedDialog(context, card, true);
}
