#pragma once

#include "core/presentation/widgets/choice_dialog.h"

#include <qcoro/qcorotask.h>

class RoundedButton;

// The banner about team work: its picture above the buttons, one under the other. The default
// button is in the accent colour and holds the keyboard focus; Enter acts as it, Escape closes the
// dialog without an action. A button runs its action, then closes the dialog.
class TeamWorkDialog : public ChoiceDialog
{
    Q_OBJECT

public:
    static constexpr int width = 390;
    static constexpr QSize buttonSize { 294, 56 };

    TeamWorkDialog(QString imagePath, QList<MDButtonInfo> buttons, QWidget *parent = nullptr);

    QList<RoundedButton *> buttons() const { return m_buttons; }
    bool hasPicture() const { return m_hasPicture; }

Q_SIGNALS:
    // The dialog asked its route to close.
    void closeRequested();

protected:
    void closeDialog() override;

private:
    QList<RoundedButton *> m_buttons;
    bool m_hasPicture = false;
};

// Shows the banner over `context` sliding up from the bottom edge; a tap beside it does not close
// it. Completes when it closes.
QCoro::Task<> showTeamWorkDialog(QWidget *context, QList<MDButtonInfo> buttons, QString imagePath);
