/*
 * Configures the base button once, at construction, with a fixed background, corner radius and
 * text style; this class overrides nothing, so behaviour stays with the base.
 */
#include "core/presentation/widgets/qv_filled_button.h"

QVFilledButton::QVFilledButton(const QString &title, QSize size, QColor background, qreal cornerRadius,
                               const TextStyle &style, std::function<void()> action, QWidget *parent)
    : RoundedButton(title, size, std::move(action), parent)
{
    setBehaviour({ .defaultToAccent = false, .showsLoader = false, .disabledIgnoresLoading = true });
    setBackgroundColor(background);
    setCornerRadius(cornerRadius);
    setTextStyle(style);
}
