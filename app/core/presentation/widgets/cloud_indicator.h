#pragma once

#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class TapArea;

// The small cloud that shows the transfer of one attachment: an arrow up (waiting to be uploaded)
// or down (available for download), or during a transfer the percentage, with the cloud filling
// from the bottom.
class CloudIndicator : public QWidget
{
    Q_OBJECT

public:
    struct State
    {
        std::optional<double> progress;
        bool upload = false;
        bool showProgress = false;
        bool operator==(const State &) const = default;
    };

    CloudIndicator(int size, const State &state, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    void setState(const State &state);
    const State &state() const { return m_state; }

    // What is drawn over the cloud.
    enum class Overlay { upArrow, downArrow, percentage };
    Overlay overlay() const;
    // The percentage text: the progress times 100, truncated.
    QString percentageText() const;
    // What screen readers hear: waiting for upload, available for download, or the percentage.
    QString accessibleText() const;

    // The cloud outline for a square of `size`, and the part of the square that a progress fills.
    static QPainterPath cloudPath(const QSizeF &size);
    static QRectF fillRect(const QSizeF &size, double progress);

    TapArea *tapArea() const { return m_tapArea; }

private:
    class Canvas;

    void refreshAccessibleName();

    State m_state;
    Canvas *m_canvas;
    TapArea *m_tapArea;
};
