#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QTimer;

// One number box of the time editor: a rounded box 48 wide, framed in the accent colour while
// focused. Typing follows the editor's rules: characters cannot be deleted, a third digit starts
// over with itself, two digits in range are taken, two out of range keep the second alone when it
// is in range, and a single digit of a zero-padded box is padded after one second of no typing.
class TimeEditorBox : public QWidget
{
    Q_OBJECT

public:
    TimeEditorBox(int value, int minimum, int maximum, bool zeroPadded, std::function<void(int)> onChanged,
                  QWidget *parent = nullptr);

    QString text() const { return m_text; }
    int value() const { return m_value; }
    // Shows `value` without reporting it.
    void setValue(int value);
    // Whether the box holds one typed digit that a second one may still complete ("1" of "19").
    bool awaitsDigit() const { return m_awaitsDigit; }
    // Ends a typed entry that awaits a second digit, as leaving the box does.
    void finishEntry();

    static constexpr int paddingDelayMs = 1000;

    QSize sizeHint() const override { return { 48, 40 }; }

Q_SIGNALS:
    // A typed entry that awaited a second digit is complete: the digit came, the single digit was
    // padded, or the box lost the focus.
    void entryFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString formatted(int value) const;
    void validate(QString typed, bool fromKey = false);
    void step(int delta);
    void pad();

    int m_value;
    int m_minimum;
    int m_maximum;
    bool m_zeroPadded;
    std::function<void(int)> m_onChanged;
    QString m_text;
    QTimer *m_padding;
    bool m_awaitsDigit = false;
};

// The AM/PM switch of the 12-hour editor: an up arrow, the focusable "AM"/"PM" box and a down
// arrow. The arrows, a double click, the wheel and Up/Down/Space over the focused box toggle it.
class AmPmSwitch : public QWidget
{
    Q_OBJECT

public:
    AmPmSwitch(bool isAm, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    bool isAm() const { return m_isAm; }
    // Shows the flag without reporting it.
    void setAm(bool isAm);
    void toggle();

    QSize sizeHint() const override { return { 48, 56 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_isAm;
    std::function<void(bool)> m_onChanged;
};
