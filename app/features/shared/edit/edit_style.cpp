/*
 * Holds the editors' shared colours as opaque constants and builds a glyph that follows the accent
 * colour. The functions with a `dark` flag leave the theme check to the caller, while the other
 * colours are the same in both themes.
 */
#include "features/shared/edit/edit_style.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"

namespace editstyle {

QColor boxColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF3A3C40 : 0xFFF0F1F3);
}

QColor inactiveColor()
{
    return QColor::fromRgba(0xFF8E8E93);
}

QColor favoriteColor()
{
    return QColor::fromRgba(0xFFFF9500);
}

QColor panelColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF1E2022 : 0xFFFFFFFF);
}

GlyphView *accentGlyph(QChar glyph, int pixelSize)
{
    // Transparent until the follower below sets the accent colour.
    auto *view = new GlyphView(glyph, pixelSize, Qt::transparent);
    ThemeHolder::follow(view, [view] { view->setColor(ui::appColors(view).accentColor); });
    return view;
}

} // namespace editstyle
