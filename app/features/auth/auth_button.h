#pragma once

#include "core/presentation/widgets/rounded_button.h"

// The button of the account forms: a `RoundedButton` 240 wide and 52 high with a semi-bold title of
// 14 (callers pass it in upper case). A tap acts only while enabled and not loading.
class AuthButton : public RoundedButton
{
    Q_OBJECT

public:
    static constexpr QSize defaultSize { 240, 52 };

    AuthButton(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);
};
