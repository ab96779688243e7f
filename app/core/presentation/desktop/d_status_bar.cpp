/*
 * Paints a one-line synchronisation status and asks for a synchronisation when it is clicked or
 * pressed by key. The text is kept ready made and rebuilt only when the state or the language
 * changes; painting and the size hints read that copy. The bar starts nothing itself: it emits a
 * signal, and whoever handles it may destroy the bar, which shapes both ways of pressing it.
 */
#include "core/presentation/desktop/d_status_bar.h"

#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/last_synced_title.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/widgets/keyboard_button.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
constexpr int statusBarMargin = 8;
constexpr int statusBarRadius = 8;
constexpr int sidePadding = 12;
constexpr int verticalPadding = 2;
constexpr qreal largestText = 11;
constexpr qreal smallestText = 10;
constexpr int textWeight = 500;
} // namespace

DStatusBar::DStatusBar(std::shared_ptr<const DeviceSettings> settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_text(statusText(false, std::nullopt, *m_settings))
{
    setObjectName(QStringLiteral("DStatusBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    new KeyboardButton(this,
                       { .label = [this] { return m_text; },
                         .reacts = {},
                         .press =
                             [this] {
                                 // Later, out of the key's delivery: a run may rebuild the frame
                                 // that holds this bar.
                                 QMetaObject::invokeMethod(
                                     this, [this] { Q_EMIT syncRequested(); }, Qt::QueuedConnection);
                             } });
}

QString DStatusBar::statusText(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate,
                               const DeviceSettings &settings)
{
    if (isSyncActive)
        return translate(QStringLiteral("sync_active"));
    // A missing date is passed on, so the wording for it is decided by the title function.
    return lastSyncedTitle(lastSyncDate, settings);
}

void DStatusBar::setSyncState(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate)
{
    // An unchanged state returns early and causes no repaint.
    if (isSyncActive == m_isSyncActive && lastSyncDate == m_lastSyncDate)
        return;
    m_isSyncActive = isSyncActive;
    m_lastSyncDate = lastSyncDate;
    m_text = statusText(isSyncActive, lastSyncDate, *m_settings);
    update();
}

QSize DStatusBar::sizeHint() const
{
    const QFontMetrics metrics(DesktopStyle::font(largestText, textWeight));
    // Around the text this adds 2 * (8 + 12) = 40 pixels in width and 2 * (8 + 2) = 20 in height.
    return { 2 * (statusBarMargin + sidePadding) + metrics.horizontalAdvance(m_text),
             2 * (statusBarMargin + verticalPadding) + metrics.height() };
}

QSize DStatusBar::minimumSizeHint() const
{
    // Leaving the text out of the minimum lets a layout narrow the bar down to 40 pixels; painting
    // then shrinks or elides the text. The height is still measured with the larger font.
    return { 2 * (statusBarMargin + sidePadding), sizeHint().height() };
}

QRect DStatusBar::barRect() const
{
    // Both painting and the click test use this rectangle, so a release on the 8 pixel margin does
    // not count as a click.
    return rect().adjusted(statusBarMargin, statusBarMargin, -statusBarMargin, -statusBarMargin);
}

void DStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bar = barRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(bar), statusBarRadius, statusBarRadius);
    painter.fillPath(path, DesktopStyle::barBackground(this));

    const QRect textRect = bar.adjusted(sidePadding, verticalPadding, -sidePadding, -verticalPadding);
    // The text takes the largest size from 11 down to 10 at which it fits; beyond that it is elided.
    QFont font = DesktopStyle::font(largestText, textWeight);
    // With 115 pixels free, a text 120 wide at size 11 is drawn at size 10; if it is still too
    // wide there, the elision below shortens it.
    if (QFontMetrics(font).horizontalAdvance(m_text) > textRect.width())
        font = DesktopStyle::font(smallestText, textWeight);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(DesktopStyle::text(this));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_text, Qt::ElideRight, textRect.width()));
}

void DStatusBar::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void DStatusBar::mouseReleaseEvent(QMouseEvent *event)
{
    // The release decides, so a press that is dragged off the bar before letting go asks for
    // nothing.
    if (event->button() == Qt::LeftButton && barRect().contains(event->position().toPoint())) {
        // A run may rebuild the frame that holds this bar.
        const QPointer<DStatusBar> self(this);
        Q_EMIT syncRequested();
        // If a handler destroyed the bar, even the call to the base class below would touch freed
        // memory.
        if (!self)
            return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DStatusBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The stored text is already translated, so a repaint alone would keep the old language.
        m_text = statusText(m_isSyncActive, m_lastSyncDate, *m_settings);
        update();
    }
    QWidget::changeEvent(event);
}
