#pragma once

#include <QtCore/QChar>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <optional>

// The standard icons of the desktop chrome, drawn as single-colour line icons in any colour, and
// the glyphs of the application's icon font that the chrome uses.
class DesktopIcons
{
public:
    enum Icon {
        calendarMonth,
        gridView,
        cloud,
        timer,
        star,
        menu,
        settings,
        archive,
        school,
        mail,
        deleteBin,
        insights,
        arrowBack,
        arrowForward,
        addCircle,
        paste,
    };

    // Glyphs of the icon font.
    static constexpr char16_t inboxGlyph = 0xE837;
    static constexpr char16_t tagGlyph = 0xE803;
    static constexpr char16_t treeGlyph = 0xE85F;
    static constexpr char16_t aiGlyph = 0xE876;

    // The icon `size` logical pixels square, for a screen of `devicePixelRatio`.
    static QPixmap pixmap(Icon icon, const QColor &color, int size, qreal devicePixelRatio = 1.0);

private:
    DesktopIcons() = delete;
};

// One icon of the chrome: either a drawn icon or a glyph of the icon font.
struct DesktopIcon
{
    std::optional<DesktopIcons::Icon> drawn;
    QChar glyph;

    static DesktopIcon of(DesktopIcons::Icon icon) { return { icon, QChar() }; }
    static DesktopIcon ofGlyph(char16_t glyph) { return { std::nullopt, QChar(glyph) }; }
};
