/*
 * Builds one timing's row from a shared, read-only item and paints a rounded background behind it.
 * The texts are fixed at construction except the duration, which setLive() switches between the
 * page's live text and the row's own subtitle. showsLive() makes that choice from the form, the
 * position and the row's dates.
 */
#include "features/shared/timer/timing_strip.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/shared/timer/glyph_button.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr char16_t editGlyph = 0xE83A;

// The parent given here owns the label, so callers need not keep the pointer.
QLabel *label(const QString &text, int pixelSize, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    QFont font = result->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    result->setFont(font);
    return result;
}

} // namespace

TimingStrip::TimingStrip(Form form, std::shared_ptr<const TimingItemInfo> row, int position,
                         std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
    , m_row(std::move(row))
    , m_position(position)
{
    setObjectName(QStringLiteral("TimingStrip"));
    auto *layout = new QHBoxLayout(this);
    const int side = form == Form::timeline ? 16 : 16;
    layout->setContentsMargins(side, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(label(m_row->startTimeTitle, 16, this));
    auto *arrow = label(QStringLiteral("→"), 20, this);
    layout->addWidget(arrow);
    // The stretch on the stop time takes the spare width and pushes the duration and the edit
    // button to the far end.
    layout->addWidget(label(m_row->stopTimeTitle, 16, this), 1);
    // A row without a subtitle starts with an empty duration; the label is kept because setLive()
    // rewrites it.
    m_duration = label(m_row->subtitle.value_or(QString()), 20, this);
    m_duration->setObjectName(QStringLiteral("duration"));
    layout->addWidget(m_duration);
    auto *edit =
        new GlyphButton(editGlyph, 20, translate(QStringLiteral("edit_title")), std::move(onEdit), this);
    edit->setObjectName(QStringLiteral("editButton"));
    layout->addWidget(edit);
    ThemeHolder::follow(this, [this, edit] {
        const QColor text = ThemeHolder::of(this).isDark() ? Qt::white : Qt::black;
        // One style sheet colours all labels of the strip, while the button needs its glyph colour
        // set separately.
        setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(text.name()));
        edit->setGlyphColor(text);
    });
    setMinimumHeight(44);
}

bool TimingStrip::showsLive(Form form, const TimingItemInfo &row, int position, bool live)
{
    // Only the running timing counts up; a finished first row keeps its own duration.
    if (position != 0 || !live || row.stopDate)
        return false;
    // A timing started yesterday at 23:00 and still running counts up in the timings list, but
    // keeps its subtitle in the timeline, where rows belong to a day.
    return form == Form::timingsList || row.startDate.date() == Clock::today();
}

void TimingStrip::setLive(const QString &liveDuration, bool live)
{
    // Decided anew on each call, so a row that stops being live falls back to its subtitle.
    const QString text =
        showsLive(m_form, *m_row, m_position, live) ? liveDuration : m_row->subtitle.value_or(QString());
    // Skips the label update when the text is the same, as for a row that is not live.
    if (m_duration->text() != text)
        m_duration->setText(text);
}

QString TimingStrip::durationText() const
{
    return m_duration->text();
}

void TimingStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    // The theme is read at paint time, so a repaint is enough to pick up a change of background.
    painter.fillPath(path, ThemeHolder::of(this).isDark() ? QColor(0xFF1E2021) : QColor(0xFFF5F5F5));
}
