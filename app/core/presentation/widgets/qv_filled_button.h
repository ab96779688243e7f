#pragma once

#include "core/presentation/widgets/rounded_button.h"

// A filled text button in its own colour: like `RoundedButton`, but without a default colour and
// without a loading animation; disabled means half transparent whatever the loading flag says.
class QVFilledButton : public RoundedButton
{
    Q_OBJECT

public:
    QVFilledButton(const QString &title, QSize size, QColor background, qreal cornerRadius,
                   const TextStyle &style, std::function<void()> action = {}, QWidget *parent = nullptr);
};
