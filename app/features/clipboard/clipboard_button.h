#pragma once

#include <QtCore/QMargins>
#include <QtWidgets/QWidget>

#include <functional>

class QAbstractButton;

// The floating pair over a list while something can be pasted there: the paste pill ("action_paste")
// and, 10 to its right, the round clear button. The row is only as wide as its content.
class ClipboardButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int buttonHeight = 56;
    static constexpr int gap = 10;
    // Around the buttons, inside this row, for their shadows.
    static constexpr QMargins shadowMargins { 12, 4, 12, 16 };

    ClipboardButton(std::function<void()> onPaste, std::function<void()> onClear, QWidget *parent = nullptr);

    QAbstractButton *pasteButton() const { return m_paste; }
    QAbstractButton *clearButton() const { return m_clear; }

private:
    void applyTheme();

    QAbstractButton *m_paste;
    QAbstractButton *m_clear;
};
