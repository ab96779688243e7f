#pragma once

#include <QtWidgets/QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class TapArea;

// The period row of the repetition editor: the decrement button (one share of the width), the
// short period title centred (three shares) and the increment button (one share), separated by
// one-pixel lines. The title cross-fades over 200 ms when the length of its text changes; a text of
// the same length replaces the old one at once.
class PeriodEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fadeMs = 200;

    explicit PeriodEditor(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    TapArea *decrementButton() const { return m_decrement; }
    TapArea *incrementButton() const { return m_increment; }
    // How many title changes have faded so far.
    int fadeCount() const { return m_fades; }

Q_SIGNALS:
    void periodDecremented();
    void periodIncremented();

private:
    QLabel *m_title;
    TapArea *m_decrement;
    TapArea *m_increment;
    QGraphicsOpacityEffect *m_effect;
    QPropertyAnimation *m_fade;
    int m_fades = 0;
};
