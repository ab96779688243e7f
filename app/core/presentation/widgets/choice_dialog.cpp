/*
 * Runs a choice's action and closes the route that holds the card. Choices and buttons are two
 * lists matched by index, so buttons must be added in the order of the choices. The first primary
 * choice decides both the initial focus and what Enter does.
 */
#include "core/presentation/widgets/choice_dialog.h"

#include "core/presentation/widgets/overlay_route.h"

#include <QtGui/QKeyEvent>

ChoiceDialog::ChoiceDialog(QList<MDButtonInfo> choices, QWidget *parent)
    : QWidget(parent)
    , m_choices(std::move(choices))
{ }

void ChoiceDialog::choose(int index)
{
    // The index must be valid, as it is not checked here. A choice with no action just closes the
    // dialog.
    const std::function<void()> action = m_choices[index].action;
    if (action)
        action();
    closeDialog();
}

void ChoiceDialog::closeDialog()
{
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

void ChoiceDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Both sizes bound the loop, so choices without a button are passed over.
    for (int i = 0; i < m_choices.size() && i < m_choiceButtons.size(); ++i) {
        if (m_choices[i].isPrimary) {
            m_choiceButtons[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

void ChoiceDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeDialog();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (int i = 0; i < m_choices.size(); ++i) {
            if (m_choices[i].isPrimary) {
                choose(i);
                return;
            }
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
