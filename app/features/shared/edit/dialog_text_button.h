#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class ShrinkingLabel;
class TapArea;

// A text button for dialog bars: a transparent area 80 x 40 with the title on one line, shrinking
// from 14 down to 10 to fit, aligned left or right. A tap runs the callback through the shared tap
// area, which dims it while pressed; without a callback it does nothing.
class DialogTextButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize buttonSize { 80, 40 };

    DialogTextButton(const QString &title, bool leftAligned, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    ShrinkingLabel *label() const { return m_label; }
    TapArea *tapArea() const { return m_area; }

private:
    ShrinkingLabel *m_label;
    TapArea *m_area;
};
