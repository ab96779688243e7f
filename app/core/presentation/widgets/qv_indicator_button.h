#pragma once

#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/text_style.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class CloudTransferSource;
class ShrinkingLabel;
class TapArea;

// A text button beside the cloud indicator of one attachment: the indicator follows the download of
// a file missing on this device, or the upload of a present one. It follows the transfers of its
// widget environment (WidgetEnvironment), taken when it is shown.
class QVIndicatorButton : public QWidget
{
    Q_OBJECT

public:
    struct Attachment
    {
        QString originalFileName; // the stored name that identifies the file
        bool isPresent = false; // the file is on this device
    };

    QVIndicatorButton(const Attachment &attachment, const QString &title, QSize size, QColor background,
                      qreal cornerRadius, const TextStyle &textStyle, std::function<void()> action,
                      QWidget *parent = nullptr);

    void setButtonEnabled(bool enabled);
    CloudIndicator *indicator() const { return m_indicator; }

    // The indicator's state for an attachment and the transfers under way (none: nothing is).
    static CloudIndicator::State indicatorState(const Attachment &attachment,
                                                const CloudTransferSource *transfers);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(CloudTransferSource *transfers);
    void refreshIndicator();

    Attachment m_attachment;
    QColor m_background;
    qreal m_radius;
    std::function<void()> m_action;
    ShrinkingLabel *m_title;
    CloudIndicator *m_indicator;
    TapArea *m_tapArea;
    QPointer<CloudTransferSource> m_transfers;
    QMetaObject::Connection m_transfersConnection;
};
