#pragma once

#include <QtGui/QColor>

// The onboarding's own look, the same in every colour theme.
namespace OnboardingStyle {
inline constexpr QRgb accent = 0xFF66A1FF;
inline constexpr QRgb background = 0xFF242424;
} // namespace OnboardingStyle
