#pragma once

#include <QtWidgets/QWidget>

// The frame that marks where the keyboard is: a rounded outline in the theme's accent colour drawn
// over its host (a tappable area, a button, a list row). It covers the host's whole box, takes no
// mouse events and is hidden until its owner shows it.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 2;
    static constexpr qreal radius = 6;

    explicit FocusRing(QWidget *host);
    ~FocusRing() override;

    // Shows or hides the ring over the host, on top of the host's children.
    void setShown(bool shown);
    // Shows the ring over `rect` of the host instead (a row inside a list's viewport).
    void showAt(const QRect &rect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_coversHost = true;
};

// Whether focus arriving for this reason came from the keyboard (and so should be shown).
bool isKeyboardFocusReason(Qt::FocusReason reason);
