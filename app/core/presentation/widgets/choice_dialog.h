#pragma once

#include "core/presentation/widgets/md_button_info.h"

#include <QtWidgets/QWidget>

// A dialog card that offers its choices as buttons. A choice runs its action, then closes the
// dialog; Esc closes it without an action; Enter acts as the first primary choice (a dialog
// without one ignores Enter), whose button holds the keyboard focus once the card shows.
class ChoiceDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ChoiceDialog(QList<MDButtonInfo> choices, QWidget *parent = nullptr);

protected:
    const QList<MDButtonInfo> &choices() const { return m_choices; }
    // The button of the next choice, in the order of the choices.
    void addChoiceButton(QWidget *button) { m_choiceButtons.append(button); }
    void choose(int index);
    // Closes the overlay route the card is shown in.
    virtual void closeDialog();

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<MDButtonInfo> m_choices;
    QList<QWidget *> m_choiceButtons;
};
