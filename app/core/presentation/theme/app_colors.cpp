/*
 * Holds the application's own colours and blends two sets, one red, green, blue or alpha channel
 * at a time.
 */
#include "core/presentation/theme/app_colors.h"

#include <algorithm>
#include <cmath>

namespace {
int lerpChannel(int from, int to, double t)
{
    // Rounds to the nearest whole value: from 0 to 255 at 0.5 gives 127.5 and so 128. The clamp
    // matters when t lies outside 0 to 1: from 200 to 250 at 2 gives 300, which becomes 255.
    return std::clamp(static_cast<int>(std::lround(from + (to - from) * t)), 0, 255);
}

QColor lerpColor(const QColor &from, const QColor &to, double t)
{
    return QColor(lerpChannel(from.red(), to.red(), t), lerpChannel(from.green(), to.green(), t),
                  lerpChannel(from.blue(), to.blue(), t), lerpChannel(from.alpha(), to.alpha(), t));
}
} // namespace

AppColors::AppColors(QColor accent, QColor panelBackground, QColor contrastText, QColor destructive)
    : accentColor(accent)
    , panelBackgroundColor(panelBackground)
    , contrastTextColor(contrastText)
    , destructiveColor(destructive)
{ }

AppColors AppColors::lerp(const ThemeExtension *other, double t) const
{
    // The cast gives null both for a null pointer and for another kind of extension, so one check
    // covers both.
    const auto *colors = dynamic_cast<const AppColors *>(other);
    if (!colors)
        return *this;
    return AppColors(lerpColor(accentColor, colors->accentColor, t),
                     lerpColor(panelBackgroundColor, colors->panelBackgroundColor, t),
                     lerpColor(contrastTextColor, colors->contrastTextColor, t),
                     lerpColor(destructiveColor, colors->destructiveColor, t));
}

bool AppColors::operator==(const AppColors &other) const
{
    return accentColor == other.accentColor && panelBackgroundColor == other.panelBackgroundColor &&
        contrastTextColor == other.contrastTextColor && destructiveColor == other.destructiveColor;
}
