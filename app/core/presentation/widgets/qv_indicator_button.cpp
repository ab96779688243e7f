/*
 * Paints a rounded background behind a tap area that holds a title and a cloud indicator. When
 * shown, the button looks up the transfer source of its environment and connects to it; each
 * change signal then recomputes the indicator from the attachment and that source. The attachment
 * is fixed at construction, so a file that arrives later does not alter its presence flag here.
 */
#include "core/presentation/widgets/qv_indicator_button.h"

#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/s_row.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

QVIndicatorButton::QVIndicatorButton(const Attachment &attachment, const QString &title, QSize size,
                                     QColor background, qreal cornerRadius, const TextStyle &textStyle,
                                     std::function<void()> action, QWidget *parent)
    : QWidget(parent)
    , m_attachment(attachment)
    , m_background(background)
    , m_radius(cornerRadius)
    , m_action(std::move(action))
    , m_title(new ShrinkingLabel(title, textStyle, 12))
    , m_indicator(new CloudIndicator(22, indicatorState(attachment, nullptr)))
{
    setFixedSize(size);
    auto *content = new QWidget;
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(16, 0, 16, 0);
    contentLayout->addWidget(new SRow({ m_title, m_indicator },
                                      { .mainAxisAlignment = MainAxisAlignment::center,
                                        .mainAxisSize = MainAxisSize::min,
                                        .spacing = 16 }),
                             0, Qt::AlignCenter);
    m_tapArea = new TapArea(content);
    m_tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    m_tapArea->setMouseCursor(Qt::PointingHandCursor);
    m_tapArea->setOnTap(m_action);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tapArea);
}

void QVIndicatorButton::setButtonEnabled(bool enabled)
{
    // Disabling swaps in an empty action and leaves m_action untouched, so enabling can put it
    // back.
    m_tapArea->setOnTap(enabled ? m_action : std::function<void()>());
}

CloudIndicator::State QVIndicatorButton::indicatorState(const Attachment &attachment,
                                                        const CloudTransferSource *source)
{
    if (!attachment.isPresent) {
        // No source and no download under this name both count as 0.0. A download that reports
        // exactly 0.0 therefore looks like none, and progress appears from the first non-zero
        // value, such as 0.1.
        const double progress =
            source ? source->downloadProgress(attachment.originalFileName).value_or(0.0) : 0.0;
        if (progress != 0.0)
            return { .progress = progress, .upload = false, .showProgress = true };
        return { .progress = std::nullopt, .upload = false, .showProgress = false };
    }
    const auto upload = source ? source->uploadProgress() : std::nullopt;
    // The source reports one upload as a name and a progress, so it counts here only if the name
    // is this attachment's. Any other present file falls through to the idle state with the upload
    // flag set.
    if (upload && upload->first == attachment.originalFileName)
        return { .progress = upload->second, .upload = false, .showProgress = true };
    return { .progress = std::nullopt, .upload = true, .showProgress = false };
}

void QVIndicatorButton::follow(CloudTransferSource *transfers)
{
    // Repeated shows with the same source keep the one connection; connecting again each time
    // would run the refresh several times per change. The old source is disconnected first so that
    // it can no longer drive this indicator.
    if (transfers != m_transfers) {
        disconnect(m_transfersConnection);
        m_transfers = transfers;
        if (transfers)
            m_transfersConnection =
                connect(transfers, &CloudTransferSource::changed, this, &QVIndicatorButton::refreshIndicator);
    }
    // Refreshed even when the source is unchanged, which also gives the right state when there is
    // no source to send a signal.
    refreshIndicator();
}

void QVIndicatorButton::refreshIndicator()
{
    m_indicator->setState(indicatorState(m_attachment, m_transfers));
}

bool QVIndicatorButton::event(QEvent *event)
{
    // The lookup is repeated at each show, so a button moved to another environment while hidden
    // picks up the new source.
    if (event->type() == QEvent::Show)
        follow(WidgetEnvironment::of(this).transfers.get());
    return QWidget::event(event);
}

void QVIndicatorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
