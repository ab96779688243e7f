/*
 * Checks the pure rules behind an export, with no database or document: how a route name selects a
 * list type, what the file is called, and which glyph and colours a row gets. Most rules are
 * written as tables of cases that run through one loop, with a name printed on failure to identify
 * the case. A new list type or row state is covered by adding a line to the matching table.
 */
#include "core/presentation/icons/icon_helper.h"
#include "features/pdf/pdf_document_builder.h"
#include "features/pdf/pdf_list_type.h"

#include <gtest/gtest.h>

namespace {

// A fixed moment passed to fileName(), so that the name made without a date argument is
// predictable.
const QDateTime now(QDate(2025, 3, 5), QTime(9, 30));

TEST(PdfListType, RouteNamesMatchWithoutCaseAndUnknownNamesExportAProject)
{
    // Covers three spellings of one name, then "calendar" and the empty name, which both fall back
    // to project.
    const struct
    {
        const char *name;
        PdfListType type;
    } cases[] = {
        { "dailyPlan", PdfListType::dailyPlan }, { "dailyplan", PdfListType::dailyPlan },
        { "DAILYPLAN", PdfListType::dailyPlan }, { "vornBox", PdfListType::vornBox },
        { "project", PdfListType::project },     { "Context", PdfListType::context },
        { "favorites", PdfListType::favorites }, { "timeTracker", PdfListType::timeTracker },
        { "calendar", PdfListType::project },    { "", PdfListType::project },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PdfListTypes::fromRouteName(QString::fromLatin1(c.name)), c.type) << c.name;
}

TEST(PdfListType, FileNamesByListType)
{
    // Only the daily plan puts a date in its name, as day, month and year: "2024-12-31" gives
    // 31122024. Without an argument it takes the day from now, which gives 05032025.
    const struct
    {
        PdfListType type;
        QStringList arguments;
        const char *name;
    } cases[] = {
        { PdfListType::dailyPlan, { "2025-03-05T18:00:00" }, "DailyPlan_05032025.pdf" },
        { PdfListType::dailyPlan, {}, "DailyPlan_05032025.pdf" },
        { PdfListType::dailyPlan, { "2024-12-31" }, "DailyPlan_31122024.pdf" },
        { PdfListType::vornBox, { "vorn_box" }, "VornBox.pdf" },
        { PdfListType::project, { "p1" }, "Project.pdf" },
        { PdfListType::context, { "c1" }, "Context.pdf" },
        { PdfListType::favorites, {}, "Favorites.pdf" },
        { PdfListType::timeTracker, { "2025-03-05T00:00:00", "2" }, "TimeTracker.pdf" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PdfListTypes::fileName(c.type, c.arguments, now), QString::fromLatin1(c.name)) << c.name;
    // An unreadable date throws; it does not fall back to now as a missing one does.
    EXPECT_ANY_THROW(PdfListTypes::fileName(PdfListType::dailyPlan, { "not a date" }, now));
}

// Builds a row with just the fields that the style depends on. Passing no status leaves datesInfo
// unset, which stands for a task without dates.
std::shared_ptr<TaskItemInfo> taskRow(bool completed, bool skipped, std::optional<DatesStatus> status,
                                      bool favorite = false)
{
    auto row = std::make_shared<TaskItemInfo>();
    row->completed = completed;
    row->isSkipped = skipped;
    row->isFavorite = favorite;
    if (status)
        row->datesInfo = DatesInfo { .datesTitle = QStringLiteral("5 Mar"), .status = *status };
    return row;
}

TEST(PdfRowStyle, StatusGlyphsAndColoursOfTaskRows)
{
    using namespace PdfDocumentBuilder;
    const QColor orange = favoriteColor;
    // Each style starts with the status glyph, its colour and the text colour. For open rows only
    // the glyph's colour follows the dates. Once a row is completed or skipped the date no longer
    // matters: completed and overdue still gives doneColor, and the last flag turns true. When
    // both states are set, the completed glyph is used.
    const struct
    {
        const char *what;
        std::shared_ptr<TaskItemInfo> row;
        PdfRowStyle style;
    } cases[] = {
        { "open, no dates",
          taskRow(false, false, std::nullopt),
          { QChar(0xE84B), regularColor, black, regularColor, orange, black, false } },
        { "open, overdue",
          taskRow(false, false, DatesStatus::overdue),
          { QChar(0xE84B), overdueColor, black, regularColor, orange, black, false } },
        { "open, due today",
          taskRow(false, false, DatesStatus::today),
          { QChar(0xE84B), dueTodayColor, black, regularColor, orange, black, false } },
        { "open, later",
          taskRow(false, false, DatesStatus::other),
          { QChar(0xE84B), regularColor, black, regularColor, orange, black, false } },
        // A done row is grey all through, but its favourite line and checklist icons keep colour.
        { "completed, overdue, favourite",
          taskRow(true, false, DatesStatus::overdue, true),
          { QChar(0xE84A), doneColor, doneColor, regularColor, orange, black, true } },
        { "skipped",
          taskRow(false, true, DatesStatus::today),
          { QChar(0xE83D), doneColor, doneColor, regularColor, orange, black, true } },
        { "completed wins over skipped",
          taskRow(true, true, std::nullopt),
          { QChar(0xE84A), doneColor, doneColor, regularColor, orange, black, true } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowStyle(*c.row), c.style) << c.what;
}

TEST(PdfRowStyle, ProjectRowsShowTheirIconInTheAccentColourUntilCompleted)
{
    using namespace PdfDocumentBuilder;
    ProjectItemInfo open;
    open.iconId = 3;
    const PdfRowStyle openStyle = rowStyle(open);
    EXPECT_EQ(openStyle.statusGlyph, IconHelper::projectIconBy(3));
    EXPECT_EQ(openStyle.statusColor, accentColor);
    EXPECT_EQ(openStyle.textColor, black);
    // The copy keeps icon 3, so the different glyph below is due to the completed state alone.
    ProjectItemInfo done = open;
    done.completed = true;
    const PdfRowStyle doneStyle = rowStyle(done);
    EXPECT_EQ(doneStyle.statusGlyph, QChar(0xE833));
    EXPECT_EQ(doneStyle.statusColor, doneColor);
    EXPECT_EQ(doneStyle.textColor, doneColor);

    EXPECT_EQ(contextColor(QStringLiteral("priority1")), QColor(0xED, 0x55, 0x65));
    EXPECT_EQ(contextColor(QStringLiteral("gold")), QColor(0xFF, 0xEA, 0x00));
    // A name without a colour of its own gets the regular colour.
    EXPECT_EQ(contextColor(QStringLiteral("work")), regularColor);
}

} // namespace
