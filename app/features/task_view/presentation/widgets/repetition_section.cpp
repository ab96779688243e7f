/*
 * Lays out and paints the recurrence part of the card. The section's constructor stacks the
 * schedule line, the strip of day circles, the deadline box, the counts and the caller's action
 * widget, leaving out the optional parts that are not given, and wraps the column in a
 * TaskViewSection. The day circles paint themselves, choosing their colours by indicator type and
 * theme, and the section draws the border around the whole.
 */
#include "features/task_view/presentation/widgets/repetition_section.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kBorderGrey(0x9E, 0x9E, 0x9E);
const QColor kTitleGrey(0x9E, 0x9E, 0x9E);
const QColor kBlue(0x21, 0x96, 0xF3);
constexpr int kTitleHeight = 14;
constexpr int kGap = 2;

// Titles above and below the circles keep their size whatever the system's text size.
QFont titleFont(const QFont &base)
{
    QFont font(base);
    font.setPixelSize(11);
    return font;
}

} // namespace

// These colours fill the day circles and also tint the counts below them, which ties each count to
// its days.
const QColor RepetitionSection::completedColor(0x42, 0xCA, 0x5A);
const QColor RepetitionSection::missedColor(0xFB, 0x30, 0x66);
const QColor RepetitionSection::skippedColor(0xB9, 0xB9, 0xB9);

// Completed, skipped and overdue days get a solid fill without a border; the other types keep the
// card's colour and get a blue border. An overdue day in dark mode, for example, gives
// missedColor, no border and a black number.
RepetitionDayCircle::Colors RepetitionDayCircle::colorsFor(IndicatorType type, bool dark)
{
    const QColor onFill = dark ? QColor(Qt::black) : QColor(Qt::white);
    const QColor onCard = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor card = dark ? QColor(0x2C, 0x2D, 0x2F) : QColor(Qt::white);
    switch (type) {
    case IndicatorType::completed:
        return { RepetitionSection::completedColor, std::nullopt, onFill };
    case IndicatorType::skipped:
        return { RepetitionSection::skippedColor, std::nullopt, onFill };
    case IndicatorType::overdue:
        return { RepetitionSection::missedColor, std::nullopt, onFill };
    case IndicatorType::actualRepetition:
        return { card, kBlue, onCard };
    // Breaks instead of returning, so the fallback after the switch also serves a value that no
    // case lists.
    case IndicatorType::other:
        break;
    }
    // The numbers are ARGB: the same blue as kBlue, with an alpha of 0x4C (about 30%) in dark mode
    // and 0x14 (about 8%) in light mode.
    return { card, QColor::fromRgba(dark ? 0x4C2196F3 : 0x142196F3), onCard };
}

RepetitionDayCircle::RepetitionDayCircle(const IndicatorData &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setFixedSize(sizeHint());
}

QSize RepetitionDayCircle::sizeHint() const
{
    // Must agree with the boxes in paintEvent: the upper title takes 0 to 14, the circle starts at
    // 16, and the lower title starts at 18 + kDiameter and ends at 32 + kDiameter, which is this
    // height.
    return QSize(kDiameter, kTitleHeight * 2 + kDiameter + kGap * 2);
}

void RepetitionDayCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont(font()));
    painter.setPen(kTitleGrey);
    const QRect upper(0, 0, width(), kTitleHeight);
    const QRect lower(0, kTitleHeight + kGap * 2 + kDiameter, width(), kTitleHeight);
    // Elides with the painter's current font, so the title font has to be set before the calls. A
    // missing title draws an empty text and its place stays free, so circles in a strip stay
    // level.
    const auto oneLine = [&painter](const QRect &box, const std::optional<QString> &text) {
        painter.drawText(
            box, Qt::AlignCenter,
            painter.fontMetrics().elidedText(text.value_or(QString()), Qt::ElideRight, box.width()));
    };
    oneLine(upper, m_data.upperTitle);
    oneLine(lower, m_data.lowerTitle);

    // Chosen at each paint, so a change of theme shows with the next repaint.
    const Colors colors = colorsFor(m_data.type, ui::isDarkMode(this));
    const QRectF circle(0, kTitleHeight + kGap, kDiameter, kDiameter);
    painter.setBrush(colors.fill);
    if (colors.border) {
        painter.setPen(QPen(*colors.border, 2));
        // Half of the 2 wide pen lies outside the path; the inset of 1 makes a bordered circle as
        // large overall as a plain one.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle);
    }
    QFont number(font());
    number.setPixelSize(13);
    number.setBold(true);
    painter.setFont(number);
    painter.setPen(colors.number);
    painter.drawText(circle, Qt::AlignCenter, QString::number(m_data.day));
}

EventCountView::EventCountView(const QString &label, const QString &count, const QColor &color,
                               QWidget *parent)
    : QWidget(parent)
    , m_count(new QLabel(count))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new QLabel(label));
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);
    QPalette palette = m_count->palette();
    // QLabel draws plain text in the WindowText colour, so only the count is tinted and the label
    // beside it keeps its own.
    palette.setColor(QPalette::WindowText, color);
    m_count->setPalette(palette);
    row->addWidget(m_count);
    // Takes up the spare width, so the count stays next to its label.
    row->addStretch();
}

DeadlineView::DeadlineView(const RepetitionInfo &info, QWidget *parent)
    : QWidget(parent)
{
    // The caption keeps its place; the box alone stands out to the left.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *caption = new QLabel(translate(QStringLiteral("repetitions_left")));
    caption->setContentsMargins(kShift, 0, 0, 0);
    column->addWidget(caption);
    auto *text = new QLabel(info.deadlineTitle.value_or(QString()));
    text->setObjectName(QStringLiteral("deadlineText"));
    text->setWordWrap(true);
    QFont semiBold = text->font();
    semiBold.setWeight(QFont::DemiBold);
    text->setFont(semiBold);
    // The selector matches the object name set above; if the two differ, the box loses its border
    // and padding.
    text->setStyleSheet(
        QStringLiteral(
            "QLabel#deadlineText { border: 2px solid %1; border-radius: 12px; padding: 8px 14px; }")
            .arg(kBorderGrey.name()));
    // The alignment lets the box keep its own width instead of stretching across the column.
    column->addWidget(text, 0, Qt::AlignLeft);
}

// `actionArea` may be null, and then no area is added; otherwise the layout makes it a child
// within this section.
RepetitionSection::RepetitionSection(const RepetitionInfo &info, QWidget *actionArea, QWidget *parent)
    : QFrame(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *inner = new QVBoxLayout;
    // The deadline's box stands out to the left of the column: the column starts that much further
    // left and everything else in it keeps to the inset.
    inner->setContentsMargins(TaskViewSection::kSideInset - DeadlineView::kShift, 0,
                              TaskViewSection::kSideInset, 0);
    inner->setSpacing(16);
    auto *schedule = new QLabel(translate(QStringLiteral("schedule")) + QLatin1Char(' ') +
                                info.scheduleTitle.value_or(QString()));
    schedule->setObjectName(QStringLiteral("scheduleLine"));
    schedule->setWordWrap(true);
    // Adds the shift back: (kSideInset - kShift) + kShift puts the text exactly at the inset. The
    // strip and the counts do the same.
    schedule->setContentsMargins(DeadlineView::kShift, 0, 0, 0);
    inner->addWidget(schedule);

    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(DeadlineView::kShift, 0, 0, 0);
    strip->setSpacing(8);
    for (const IndicatorData &data : info.indicators) {
        auto *circle = new RepetitionDayCircle(data);
        m_circles.append(circle);
        strip->addWidget(circle);
    }
    strip->addStretch();
    inner->addLayout(strip);

    if (info.deadlineTitle) {
        m_deadline = new DeadlineView(info);
        inner->addWidget(m_deadline);
    }

    const struct
    {
        const char *key;
        // Refers into `info`, which outlives this array, so the titles are not copied.
        const std::optional<QString> &count;
        QColor color;
    } counts[] = {
        { "completed_events", info.completedCountTitle, completedColor },
        { "not_completed_events", info.overdueCountTitle, missedColor },
        { "skipped_events", info.skippedCountTitle, skippedColor },
    };
    auto *countColumn = new QVBoxLayout;
    countColumn->setContentsMargins(DeadlineView::kShift, 0, 0, 0);
    countColumn->setSpacing(8);
    for (const auto &row : counts) {
        // Only an absent title drops the row; a count given as "0" still shows.
        if (!row.count)
            continue;
        const QString key = QLatin1String(row.key);
        auto *view = new EventCountView(translate(key), *row.count, row.color);
        view->setObjectName(key);
        // Keeps the order shown: with only the completed and skipped counts given, the list holds
        // "completed_events", then "skipped_events".
        m_countKeys.append(key);
        countColumn->addWidget(view);
    }
    // The layout has no owner until addLayout takes it, so an unused one has to be deleted here or
    // it would leak.
    if (m_countKeys.isEmpty())
        delete countColumn;
    else
        inner->addLayout(countColumn);
    column->addLayout(inner);

    if (actionArea) {
        auto *area = new QHBoxLayout;
        // The area lies outside `inner`, so it has margins of its own instead of the section's
        // inset.
        area->setContentsMargins(12, 0, 12, 0);
        area->addWidget(actionArea);
        column->addLayout(area);
    }

    auto *layout = new QVBoxLayout(this);
    // Leaves room for the border: a pen 2 wide on a path inset by 1 covers just the outer 2 pixels
    // along the sides.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new TaskViewSection(QChar(0xE810), info.periodTitle.value_or(QString()), {}, content,
                                          16, QMargins(), true));
}

void RepetitionSection::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBorderGrey, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}
