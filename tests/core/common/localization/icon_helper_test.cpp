/*
 * Checks the lookups that turn an index, an identifier or a file name into a glyph, a colour or an
 * image path, and that the results can really be drawn. A glyph of the icon font is tested twice:
 * the font must report the character as supported, and inkedPixels must find painted pixels, so a
 * mapped but blank glyph fails too. The lookups are static; the language of Localization is
 * global, so the test that compares titles sets it first. Image paths come back without the
 * resource prefix, which the tests add before they open a file.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/icons/assets_images_covers_gen.h"
#include "core/presentation/icons/icon_helper.h"

#include <QtCore/QFile>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <gtest/gtest.h>

namespace {

// Number of pixels that a glyph of the icon font covers when drawn at 48 pixels.
int inkedPixels(QChar glyph)
{
    // The image is larger than the 48 pixel font size, which leaves a margin of 8 pixels on each
    // side of a centred glyph of that size.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the count below would include
    // random pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(IconHelper::iconFont(48));
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(glyph));
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        // A pixel counts as soon as its alpha is above zero, so the soft edges of antialiasing are
        // included.
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return inked;
}

TEST(IconHelper, EveryProjectIconIsAGlyphOfTheIconFont)
{
    // QRawFont shows the font that was really resolved. If the icon font were not loaded, Qt would
    // substitute another family, and the checks below would then judge the wrong font.
    const QRawFont raw = QRawFont::fromFont(IconHelper::iconFont(48));
    ASSERT_EQ(raw.familyName(), QStringLiteral("QuorvelIcons"));
    const QList<ProjectIconItem> &icons = IconHelper::allProjectIcons();
    ASSERT_EQ(icons.size(), 35);
    for (const ProjectIconItem &item : icons) {
        SCOPED_TRACE(item.index);
        EXPECT_TRUE(raw.supportsCharacter(item.icon)) << std::hex << int(item.icon.unicode());
        // The image has 4096 pixels; more than 20 must be covered, which rejects a blank glyph but
        // still accepts a thin one.
        EXPECT_GT(inkedPixels(item.icon), 20);
        EXPECT_EQ(IconHelper::projectIconBy(item.index), item.icon);
        EXPECT_FALSE(item.title.isEmpty());
    }
    // Other glyphs that the tables hand out come from the same font.
    for (const char16_t glyph :
         { 0xE802, 0xE803, 0xE804, 0xE805, 0xE806, 0xE807, 0xE809, 0xE845, 0xE872, 0xE873, 0xE874, 0xE875 }) {
        EXPECT_TRUE(raw.supportsCharacter(QChar(glyph))) << std::hex << int(glyph);
        EXPECT_GT(inkedPixels(QChar(glyph)), 20) << std::hex << int(glyph);
    }
}

TEST(IconHelper, ProjectIconTableKeepsItsOrderAndTitles)
{
    // Titles are compared in English below, so the language must be set before the table is
    // fetched.
    Localization::setLocale(QStringLiteral("en"));
    const QList<ProjectIconItem> &icons = IconHelper::allProjectIcons();
    // The glyph can't be calculated from the index: 11 has 0xE81C while 12 has 0xE81B, and 33 and
    // 34 are swapped in the same way. The rows pin such places and both ends of the table.
    const std::tuple<int, char16_t, const char *> cases[] = {
        { 0, 0xE808, "Project" },  { 10, 0xE81A, "Construction" }, { 11, 0xE81C, "Fitness" },
        { 12, 0xE81B, "Esports" }, { 32, 0xE830, "Spa" },          { 33, 0xE832, "Day" },
        { 34, 0xE831, "Night" },
    };
    for (const auto &[index, glyph, title] : cases) {
        EXPECT_EQ(icons[index].index, index);
        EXPECT_EQ(icons[index].icon, QChar(glyph)) << index;
        EXPECT_EQ(icons[index].title, QString::fromLatin1(title));
    }
    // The last valid index is 34. One past it and a negative index both fall back to the glyph of
    // index 0.
    EXPECT_EQ(IconHelper::projectIconBy(35), QChar(0xE808));
    EXPECT_EQ(IconHelper::projectIconBy(-1), QChar(0xE808));
}

TEST(IconHelper, ContextIconsAndColoursByUuid)
{
    // The first three rows share one glyph and differ in colour alone. A row with nullopt expects
    // no colour at all, and an identifier that is no known name, such as the long one at the end,
    // gets the same glyph as "priority".
    const std::tuple<const char *, char16_t, std::optional<QRgb>> cases[] = {
        { "red", 0xE802, 0xFFFF1744 },
        { "aqua", 0xE802, 0xFF00E5FF },
        { "gold", 0xE802, 0xFFFFEA00 },
        { "no_context", 0xE804, std::nullopt },
        { "priority1", 0xE805, 0xFFED5565 },
        { "priority2", 0xE806, 0xFFA0D468 },
        { "priority3", 0xE807, 0xFFF6BB42 },
        { "priority4", 0xE809, 0xFFAC92EC },
        { "color", 0xE845, std::nullopt },
        { "priority", 0xE803, std::nullopt },
        { "5f0c6a2e-8d1b-4c43-9a57-2f4d6b1e7c90", 0xE803, std::nullopt },
    };
    for (const auto &[uuid, glyph, colour] : cases) {
        const QString id = QString::fromLatin1(uuid);
        EXPECT_EQ(IconHelper::contextIconBy(id), QChar(glyph)) << uuid;
        const std::optional<QColor> found = IconHelper::contextColorBy(id);
        // A mismatch in presence is reported here; the condition below then keeps an empty
        // optional from being dereferenced.
        EXPECT_EQ(found.has_value(), colour.has_value()) << uuid;
        if (found && colour)
            EXPECT_EQ(found->rgba(), *colour) << uuid;
    }
}

TEST(IconHelper, FileTypeIconsByExtension)
{
    // A glyph of 0 marks a row that expects an image instead. The rows also show that case is
    // ignored, that the last extension alone decides (archive.pdf.zip is not a PDF), and that a
    // name without an extension gets the same glyph as notes.md.
    const std::tuple<const char *, char16_t, const char *> cases[] = {
        { "Report.PDF", 0, "assets/icons/filetypes/pdf.svg" },
        { "letter.docx", 0, "assets/icons/filetypes/word.svg" },
        { "budget.XLS", 0, "assets/icons/filetypes/excel.svg" },
        { "memo.m4a", 0xE872, "" },
        { "clip.webm", 0xE875, "" },
        { "photo.HEIC", 0xE873, "" },
        { "notes.md", 0xE874, "" },
        { "README", 0xE874, "" },
        { "archive.pdf.zip", 0xE874, "" },
    };
    for (const auto &[name, glyph, asset] : cases) {
        const FileTypeIcon icon = IconHelper::fileTypeIconBy(QString::fromLatin1(name));
        SCOPED_TRACE(name);
        EXPECT_EQ(icon.assetPath, QString::fromLatin1(asset));
        EXPECT_EQ(icon.glyph.has_value(), glyph != 0);
        if (glyph != 0 && icon.glyph)
            EXPECT_EQ(*icon.glyph, QChar(glyph));
        if (!icon.assetPath.isEmpty())
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + icon.assetPath));
    }
}

TEST(IconHelper, CoverImagesAreShippedInOrder)
{
    const QStringList &covers = AssetsImagesCoversGen::values();
    // This has to stop the test on failure, because first() and last() need a list that is not
    // empty.
    ASSERT_EQ(covers.size(), 8);
    EXPECT_EQ(covers.first(), QStringLiteral("assets/images/covers/cover_1.png"));
    EXPECT_EQ(covers.last(), QStringLiteral("assets/images/covers/cover_8.png"));
    // Loading decodes the picture, so a damaged file fails as well as a missing one.
    for (const QString &cover : covers)
        EXPECT_FALSE(QImage(QStringLiteral(":/") + cover).isNull()) << cover.toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/fonts/QuorvelIcons-LICENSE.txt")));
}

} // namespace
