#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QMargins>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

// One button of a swipe pane: a rounded, borderless button in its background colour with a white
// glyph or icon of 28 in its middle, filling its share (`flex`) of the pane. A press runs
// `onPressed` with the button and then closes the pane of its row (with `autoClose`).
class QVSlidableAction : public QWidget
{
    Q_OBJECT

public:
    struct Fields
    {
        int flex = 1;
        QColor backgroundColor;
        QColor foregroundColor = Qt::white;
        bool autoClose = true;
        std::function<void(QWidget *context)> onPressed;
        // A glyph of the application's icon font, or else a drawn standard icon.
        QChar glyph;
        std::optional<DesktopIcons::Icon> icon;
        int borderRadius = 28;
        QMargins padding;
        QMargins margin;
    };

    static constexpr int iconSize = 28;

    explicit QVSlidableAction(Fields fields, QWidget *parent = nullptr);

    const Fields &fields() const { return m_fields; }
    // Acts as a press and release on the button.
    void press();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Fields m_fields;
};
