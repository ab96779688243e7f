/*
 * Resolves project indexes, context ids and file names to glyphs, colours or image paths through
 * constant tables and ordered comparisons. Unknown input is not an error: it ends in a default
 * glyph or, for colours, in an empty result. The font family and the project list are built on
 * first use and kept for the rest of the run. A glyph returned here shows its intended picture
 * only when drawn with the font from iconFont().
 */
#include "core/presentation/icons/icon_helper.h"

#include "core/common/localization/localization.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>

#include <array>
#include <utility>

namespace {

// Used for any context id that contextIconBy() does not recognise.
constexpr char16_t defaultContextGlyph = 0xE803;

// Holds a localization key rather than text, so the table can be constant and the title is
// translated only when the list is built. An entry's position is its icon id, so inserting or
// reordering entries would change the icon of projects that already store an id.
struct ProjectIconEntry
{
    const char *titleKey;
    char16_t glyph;
};

// Index = position. The code points do not follow the order everywhere (11/12 and 33/34).
constexpr std::array<ProjectIconEntry, 35> projectIcons { {
    { "icon_project", 0xE808 },      { "icon_business", 0xE811 },
    { "icon_calls", 0xE812 },        { "icon_people", 0xE813 },
    { "icon_print", 0xE814 },        { "icon_ideas", 0xE815 },
    { "icon_goals", 0xE816 },        { "icon_notifications", 0xE817 },
    { "icon_fire", 0xE818 },         { "icon_birthday", 0xE819 },
    { "icon_construction", 0xE81A }, { "icon_fitness", 0xE81C },
    { "icon_esports", 0xE81B },      { "icon_art", 0xE81D },
    { "icon_music", 0xE81E },        { "icon_savings", 0xE81F },
    { "icon_finance", 0xE820 },      { "icon_fastfood", 0xE821 },
    { "icon_restaurant", 0xE822 },   { "icon_drinks", 0xE823 },
    { "icon_store", 0xE824 },        { "icon_kitchen", 0xE825 },
    { "icon_shopping", 0xE826 },     { "icon_work", 0xE827 },
    { "icon_home", 0xE828 },         { "icon_place", 0xE829 },
    { "icon_air_travel", 0xE82A },   { "icon_travel", 0xE82B },
    { "icon_luggage", 0xE82C },      { "icon_vacation", 0xE82D },
    { "icon_pets", 0xE82E },         { "icon_self_improvement", 0xE82F },
    { "icon_spa", 0xE830 },          { "icon_day", 0xE832 },
    { "icon_night", 0xE831 },
} };

// The colour has its alpha in the highest byte, as QColor::fromRgba expects; 0xFF there means
// opaque.
struct ContextColor
{
    const char *uuid;
    QRgb argb;
};

// The ten colour ids here also appear in contextIconBy(). A new colour context needs an entry in
// both places, otherwise it lacks either its colour or the shared colour glyph.
constexpr std::array<ContextColor, 14> contextColors { {
    { "priority1", 0xFFED5565 },
    { "priority2", 0xFFA0D468 },
    { "priority3", 0xFFF6BB42 },
    { "priority4", 0xFFAC92EC },
    { "aqua", 0xFF00E5FF },
    { "blue", 0xFF448AFF },
    { "brown", 0xFF8A5645 },
    { "deep_purple", 0xFF7C4DFF },
    { "gold", 0xFFFFEA00 },
    { "grey", 0xFF9E9E9E },
    { "light_green", 0xFF76FF03 },
    { "orange", 0xFFFF9100 },
    { "purple", 0xFFE040FB },
    { "red", 0xFFFF1744 },
} };

// The comparison is case-sensitive, so the name must already be in lower case, like the
// extensions.
bool endsWithAny(const QString &name, std::initializer_list<const char *> extensions)
{
    for (const char *extension : extensions) {
        if (name.endsWith(QLatin1String(extension)))
            return true;
    }
    return false;
}

} // namespace

// Registering a font needs a running QGuiApplication, so the first call must come after it is
// created.
QString IconHelper::fontFamily()
{
    static const QString family = [] {
        // On failure the id is -1, which yields no families; the fixed name is then used, so the
        // caller still gets a family name.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/QuorvelIcons.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("QuorvelIcons") : families.first();
    }();
    return family;
}

QFont IconHelper::iconFont(int pixelSize)
{
    QFont font(fontFamily());
    font.setPixelSize(pixelSize);
    // Stops Qt from taking a missing glyph from another font, where the same private code point
    // could show an unrelated picture.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

const QList<ProjectIconItem> &IconHelper::allProjectIcons()
{
    // The language should be set before the first call, since the titles are kept as translated
    // then.
    static const QList<ProjectIconItem> items = [] {
        QList<ProjectIconItem> list;
        list.reserve(static_cast<qsizetype>(projectIcons.size()));
        // The loop position becomes the item's index, which keeps this list in step with
        // projectIconBy(): index 11 gives 0xE81C in both, and 12 gives 0xE81B.
        for (std::size_t index = 0; index < projectIcons.size(); ++index) {
            list.append({ static_cast<int>(index), translate(QLatin1String(projectIcons[index].titleKey)),
                          QChar(projectIcons[index].glyph) });
        }
        return list;
    }();
    return items;
}

QChar IconHelper::projectIconBy(int index)
{
    // Checked before the cast to an unsigned type. Both -1 and 35 fall back to index 0, glyph
    // 0xE808.
    if (index < 0 || index >= static_cast<int>(projectIcons.size()))
        index = 0;
    return QChar(projectIcons[static_cast<std::size_t>(index)].glyph);
}

// Ids are matched exactly, including case. The ten colour contexts share one glyph and differ only
// by the colour from contextColorBy(), while each priority has its own glyph.
QChar IconHelper::contextIconBy(const QString &uuid)
{
    static const QStringList colourContexts = { QStringLiteral("aqua"),        QStringLiteral("blue"),
                                                QStringLiteral("brown"),       QStringLiteral("deep_purple"),
                                                QStringLiteral("gold"),        QStringLiteral("grey"),
                                                QStringLiteral("light_green"), QStringLiteral("orange"),
                                                QStringLiteral("purple"),      QStringLiteral("red") };
    if (colourContexts.contains(uuid))
        return QChar(0xE802);
    if (uuid == QLatin1String("no_context"))
        return QChar(0xE804);
    if (uuid == QLatin1String("priority1"))
        return QChar(0xE805);
    if (uuid == QLatin1String("priority2"))
        return QChar(0xE806);
    if (uuid == QLatin1String("priority3"))
        return QChar(0xE807);
    if (uuid == QLatin1String("priority4"))
        return QChar(0xE809);
    if (uuid == QLatin1String("color"))
        return QChar(0xE845);
    return QChar(defaultContextGlyph);
}

// Searches the table in order. "no_context" and "color" have glyphs but no entry here, so callers
// must handle the empty result for them.
std::optional<QColor> IconHelper::contextColorBy(const QString &uuid)
{
    for (const ContextColor &entry : contextColors) {
        if (uuid == QLatin1String(entry.uuid))
            return QColor::fromRgba(entry.argb);
    }
    return std::nullopt;
}

FileTypeIcon IconHelper::fileTypeIconBy(const QString &fileName)
{
    // Makes the match independent of case: "Report.PDF" gets the PDF image. Only the end of the
    // name counts, so "a.pdf.zip" gets the general file glyph.
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".pdf")))
        return { std::nullopt, QStringLiteral("assets/icons/filetypes/pdf.svg") };
    // Both forms are needed, because a name ending in ".docx" does not end in ".doc".
    if (endsWithAny(name, { ".doc", ".docx" }))
        return { std::nullopt, QStringLiteral("assets/icons/filetypes/word.svg") };
    if (endsWithAny(name, { ".xls", ".xlsx" }))
        return { std::nullopt, QStringLiteral("assets/icons/filetypes/excel.svg") };
    if (endsWithAny(name, { ".wav", ".mp3", ".ogg", ".flac", ".aac", ".wma", ".m4a", ".alac", ".amr" }))
        return { QChar(0xE872), {} };
    if (endsWithAny(
            name,
            { ".mp4", ".avi", ".mkv", ".mov", ".wmv", ".flv", ".webm", ".3gp", ".m4v", ".mpeg", ".mpg" }))
        return { QChar(0xE875), {} };
    if (endsWithAny(
            name,
            { ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tiff", ".svg", ".webp", ".heif", ".heic", ".ico" }))
        return { QChar(0xE873), {} };
    // Also reached by an empty name or one without an extension.
    return { QChar(0xE874), {} };
}
