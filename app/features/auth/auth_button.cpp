/*
 * Gives a rounded button the fixed size and white title of the account forms.
 */
#include "features/auth/auth_button.h"

AuthButton::AuthButton(const QString &title, std::function<void()> onTap, QWidget *parent)
    : RoundedButton(title, defaultSize, std::move(onTap), parent)
{
    setTextStyle(TextStyle { .size = 14, .weight = 600, .color = QColor(Qt::white) });
}
