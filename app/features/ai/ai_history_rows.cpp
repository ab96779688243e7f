/*
 * Draws the two kinds of conversation row and supplies their shared context menu and the question
 * before a deletion. Both rows nest alike: the content sits in a tap area, that in a menu region,
 * and the region in the row's layout. Taps and menu choices go to the caller's callbacks, and a
 * row repaints itself when its menu opens or closes. Titles are broken into lines by one function
 * that serves both measuring and painting, so the two agree. Title colours and menu entries depend
 * on the theme and are set in the ThemeHolder callbacks.
 */
#include "features/ai/ai_history_rows.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_icons.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

AiElidedText::AiElidedText(QString text, int maxLines, QFont font, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_maxLines(maxLines)
    , m_font(std::move(font))
    , m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void AiElidedText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    // A colour does not affect the line breaks, so a repaint is enough and no new layout is
    // needed.
    m_color = color;
    update();
}

QStringList AiElidedText::linesFor(int width) const
{
    QStringList lines;
    // With no width there is nothing to break against; the unbroken text counts as one line, so
    // the height is that of one line.
    if (width <= 0)
        return { m_text };
    // One paragraph: line breaks of the title count as spaces.
    QString flat = m_text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, m_font);
    layout.beginLayout();
    int start = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textLength() is read, since it decides where the line
        // ends.
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            const QFontMetrics metrics(m_font);
            lines.append(metrics.elidedText(flat.mid(line.textStart()), Qt::ElideRight, width));
            start = -1;
            break;
        }
        // A wrapped line includes the space it was broken at; trimmed() drops it.
        lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(start);
    return lines;
}

QStringList AiElidedText::shownLines() const
{
    return linesFor(width());
}

int AiElidedText::heightForWidth(int width) const
{
    // Uses the same line spacing as the steps in paintEvent(), so the drawn lines fill the height:
    // two lines at a spacing of 20 give 40. The minimum of 1 keeps a line's height even for an
    // empty list.
    return int(qMax<qsizetype>(1, linesFor(width).size())) * QFontMetrics(m_font).lineSpacing();
}

QSize AiElidedText::sizeHint() const
{
    // The hinted height belongs to the current width, not to the hinted 200, which stands in only
    // when the width is 0.
    return QSize(200, heightForWidth(width() > 0 ? width() : 200));
}

QSize AiElidedText::minimumSizeHint() const
{
    return QSize(40, QFontMetrics(m_font).lineSpacing());
}

void AiElidedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QFontMetrics metrics(m_font);
    int y = 0;
    // The lines are broken again on each paint, so a resize needs no stored lines to be refreshed.
    for (const QString &line : linesFor(width())) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

void confirmAiDeletion(QWidget *context, bool all, std::function<void()> confirmed)
{
    const QString title =
        translate(all ? QStringLiteral("ai.delete_all_chats") : QStringLiteral("ai.delete_chat"));
    const QString message = translate(all ? QStringLiteral("ai.delete_all_chats_confirmation")
                                          : QStringLiteral("ai.delete_chat_confirmation"));
    // The dialog runs as a detached task, so `confirmed` may run long after this function has
    // returned. Whatever it captures has to be valid then, or be guarded.
    AppErrorZone::runDetached(showConfirmationDialog(context, message, std::move(confirmed), title));
}

QList<PopupMenuItemData> aiHistoryMenu(qint64 id, const AiHistoryRowActions &actions, bool dark)
{
    // The colour is drawn into the icons, so the entries must be made anew when the theme changes.
    // Each entry holds its own copy of `actions`, and an empty callback leaves its entry without
    // effect.
    const QColor color = aiTextColor(dark);
    return {
        PopupMenuItemData(QIcon(aiIconPixmap(AiIcon::remove, color, 18)),
                          translate(QStringLiteral("ai.delete_chat")),
                          [id, actions] {
                              if (actions.deleteDialog)
                                  actions.deleteDialog(id);
                          }),
        PopupMenuItemData(QIcon(aiIconPixmap(AiIcon::removeForever, color, 18)),
                          translate(QStringLiteral("ai.delete_all_chats")),
                          [actions] {
                              if (actions.deleteAllDialogs)
                                  actions.deleteAllDialogs();
                          }),
    };
}

AiHistoryItem::AiHistoryItem(const AiDialogRepository::AiDialogTitle &title, AiHistoryRowActions actions,
                             QWidget *parent)
    : QWidget(parent)
    , m_id(std::get<0>(title))
{
    setObjectName(QStringLiteral("AiHistoryItem"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // This colour holds only until the theme callback below sets the current one.
    auto *text = new AiElidedText(std::get<1>(title), 2, ui::font(16, 500), aiTextColor(true));
    row->addWidget(text, 1);
    auto *arrow = new QLabel;
    arrow->setPixmap(aiIconPixmap(AiIcon::arrowUpLeft, QColor(0x8E, 0x8E, 0x93), 20));
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    m_tap = new TapArea(content);
    m_tap->setHitTestBehavior(HitTestBehavior::opaque);
    m_tap->setMouseCursor(Qt::PointingHandCursor);
    // The tap handler holds the id and the `open` callback by value, so it does not reach back
    // into this row.
    const qint64 id = m_id;
    m_tap->setOnTap([id, open = actions.open] {
        if (open)
            open(id);
    });
    // The region starts without entries; the theme callback below fills them in. The flag set here
    // is what paintEvent() reads.
    m_menu = new QVContextMenuRegion(m_tap, {}, [this](bool open) {
        m_highlighted = open;
        update();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_menu);
    ThemeHolder::follow(this, [this, text, id, actions] {
        const bool dark = ui::isDarkMode(this);
        text->setColor(aiTextColor(dark));
        m_menu->setEntries(aiHistoryMenu(id, actions, dark));
    });
}

void AiHistoryItem::paintEvent(QPaintEvent *)
{
    // Without the highlight nothing is painted, and the page shows behind the row.
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withAlpha(ui::appColors(this).accentColor, 40));
    painter.drawRoundedRect(rect(), 12, 12);
}

QString AiHistoryCard::changeDateText(const QDateTime &date, const DeviceSettings &deviceSettings)
{
    const DateTimeFormatter formatter(deviceSettings);
    return formatter.formatDate(date, true, DateFormatType::longFormat) + QStringLiteral(", ") +
        formatter.formatTime(date);
}

AiHistoryCard::AiHistoryCard(const AiDialogRepository::AiDialogTitle &title, AiHistoryRowActions actions,
                             const DeviceSettings &deviceSettings, QWidget *parent)
    : QWidget(parent)
    , m_id(std::get<0>(title))
{
    setObjectName(QStringLiteral("AiHistoryCard"));
    setMaximumWidth(700);
    auto *content = new QWidget;
    content->setFixedHeight(80);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(6);
    // This stretch and the one after the date centre the two lines in the fixed height.
    column->addStretch();
    m_title = new AiElidedText(std::get<1>(title), 1, ui::font(16, 700), aiTextColor(true));
    column->addWidget(m_title);
    // The text is made once, so a relative day such as "Today" stays as it is until a new card is
    // built.
    m_date = new QLabel(changeDateText(std::get<2>(title), deviceSettings));
    m_date->setFont(ui::font(13));
    // The same grey serves both themes, which is why the theme callback leaves the date alone.
    setAiTextColor(m_date, QColor(0x8E, 0x8E, 0x93));
    column->addWidget(m_date);
    column->addStretch();
    m_tap = new TapArea(content);
    m_tap->setHitTestBehavior(HitTestBehavior::opaque);
    m_tap->setMouseCursor(Qt::PointingHandCursor);
    const qint64 id = m_id;
    m_tap->setOnTap([id, open = actions.open] {
        if (open)
            open(id);
    });
    m_menu = new QVContextMenuRegion(m_tap, {}, [this](bool open) {
        m_highlighted = open;
        update();
    });
    auto *layout = new QVBoxLayout(this);
    // The 8 above and below is the gap around the card, so two neighbours lie 16 apart.
    // paintEvent() leaves out the same 8; change both together.
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(m_menu);
    ThemeHolder::follow(this, [this, id, actions] {
        const bool dark = ui::isDarkMode(this);
        m_title->setColor(aiTextColor(dark));
        m_menu->setEntries(aiHistoryMenu(id, actions, dark));
    });
}

void AiHistoryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Unlike AiHistoryItem, a card always has a background. While the menu is open, the tint
    // replaces the surface colour instead of lying over it.
    painter.setBrush(m_highlighted ? ui::withAlpha(ui::appColors(this).accentColor, 40)
                                   : aiSurfaceColor(ui::isDarkMode(this)));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 8, 0, -8), 12, 12);
}
