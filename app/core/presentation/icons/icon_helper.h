#pragma once

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

class QFont;

// A project icon a user can choose: `index` is the value stored as the project's icon id.
struct ProjectIconItem
{
    int index = 0;
    QString title;
    QChar icon;
};

// The icon of an attached file: exactly one of the two is set, a glyph of the icon font or the
// path of a vector asset ("assets/icons/filetypes/pdf.svg", a Qt resource under ":/").
struct FileTypeIcon
{
    std::optional<QChar> glyph;
    QString assetPath;
};

// The one place that maps objects to their icons: project icons, context icons and colours, and
// file-type icons. Glyphs are characters of the application's icon font `QuorvelIcons`.
class IconHelper
{
public:
    // The family name of the icon font; the font is registered on first use.
    static QString fontFamily();
    // The icon font at `pixelSize`.
    static QFont iconFont(int pixelSize);

    // Glyphs of menu entries that a desktop icon theme would otherwise give (there may be none).
    static constexpr char16_t copyGlyph = 0xE8F6;
    static constexpr char16_t archiveGlyph = 0xE8F7;

    // The 35 project icons in their fixed order; titles are translated once, on first use.
    static const QList<ProjectIconItem> &allProjectIcons();
    // The glyph of the project icon `index`; an index outside the list gives the default project
    // glyph (index 0).
    static QChar projectIconBy(int index);

    static QChar contextIconBy(const QString &uuid);
    // The colour of a colour or priority context; none for any other context.
    static std::optional<QColor> contextColorBy(const QString &uuid);

    static FileTypeIcon fileTypeIconBy(const QString &fileName);

private:
    IconHelper() = delete;
};
