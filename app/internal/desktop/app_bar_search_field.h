#pragma once

#include <QtWidgets/QLineEdit>

class QTimer;

// The search field of the app bar: reports its text 500 ms after the last keystroke, has a clear
// button, and reports a click into it (and typing into it, for those who reach it by Tab).
class AppBarSearchField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int reportDelayMs = 500;

    explicit AppBarSearchField(QWidget *parent = nullptr);

    bool hasText() const { return !text().isEmpty(); }
    // Empties the field and takes the focus away without reporting a change.
    void resetField();

Q_SIGNALS:
    void textReported(const QString &text);
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QTimer *m_reportTimer;
    bool m_resetting = false;
};
