// A list page with every kind of row, in both themes, saved for people to look at.
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_placeholders.h"
#include "support/test_support.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the rows in a fixed order that render() depends on, since its sections refer to them by
// index.
QList<ListItemRef> seededRows()
{
    // The crowded case: a long title, memo, overdue date, project, two contexts, checklist,
    // resources and a border colour in one row.
    auto overdue = std::make_shared<TaskItemInfo>();
    overdue->uuid = u"t1"_s;
    overdue->title = u"Send the quarterly report to the accountant before the office closes"_s;
    overdue->memo = u"Numbers are in the shared folder"_s;
    overdue->hasMemo = true;
    overdue->datesInfo = DatesInfo { .datesTitle = u"Yesterday, 17:00"_s, .status = DatesStatus::overdue };
    overdue->projectInfo = LinkedObjectInfo { QVObjectType::project, u"Work › Finance"_s, u"p1"_s, 4 };
    overdue->contextInfoList = { LinkedObjectInfo { QVObjectType::context, u"Red"_s, u"red"_s, std::nullopt },
                                 LinkedObjectInfo { QVObjectType::context, u"Office"_s, u"office"_s,
                                                    std::nullopt } };
    overdue->borderColor = 0xFFF44336;
    overdue->checklistItemCount = 3;
    overdue->hasResources = true;

    // The sparse counterpart, with a date and the star but no linked objects.
    auto today = std::make_shared<TaskItemInfo>();
    today->uuid = u"t2"_s;
    today->title = u"Water the plants"_s;
    today->datesInfo = DatesInfo { .datesTitle = u"Today"_s, .status = DatesStatus::today };
    today->isFavorite = true;

    auto done = std::make_shared<TaskItemInfo>();
    done->uuid = u"t3"_s;
    done->title = u"Book the dentist"_s;
    done->completed = true;
    done->datesInfo = DatesInfo { .datesTitle = u"Mon, 7 Dec"_s };
    // Completed and coloured at once. The border test in the row views expects grey for this
    // combination, so this blue should not show in the picture.
    done->borderColor = 0xFF2196F3;

    auto skipped = std::make_shared<TaskItemInfo>();
    skipped->uuid = u"t4"_s;
    skipped->title = u"Morning run"_s;
    // A skipped occurrence has a mark of its own in place of the check box.
    skipped->isSkipped = true;
    skipped->isRecurring = true;
    skipped->datesInfo = DatesInfo { .datesTitle = u"Sun, 13 Dec"_s };

    auto cancelled = std::make_shared<TaskItemInfo>();
    cancelled->uuid = u"t5"_s;
    cancelled->title = u"Renew the parking permit"_s;
    cancelled->cancelled = true;

    auto project = std::make_shared<ProjectItemInfo>();
    project->uuid = u"p2"_s;
    project->title = u"Kitchen renovation"_s;
    project->subtitle = u"12 tasks"_s;
    project->iconId = 7;
    project->folderInfo = LinkedObjectInfo { QVObjectType::folder, u"Home"_s, u"f1"_s, std::nullopt };

    auto folder = std::make_shared<FolderItemInfo>();
    folder->uuid = u"f1"_s;
    folder->title = u"Home"_s;
    folder->subtitle = u"3 projects"_s;

    // Two rows of the same type: one with a subtitle and one without.
    auto context = std::make_shared<ContextItemInfo>();
    context->uuid = u"priority"_s;
    context->title = u"Priority"_s;
    context->subtitle = u"4 contexts"_s;
    auto colour = std::make_shared<ContextItemInfo>();
    colour->uuid = u"priority1"_s;
    colour->title = u"Priority 1"_s;

    auto file = std::make_shared<FileItemInfo>();
    file->uuid = u"r1"_s;
    file->title = u"Floor plan.pdf"_s;
    auto audio = std::make_shared<AudioItemInfo>();
    audio->uuid = u"r2"_s;
    audio->title = u"Voice note 12 December.m4a"_s;
    auto fileFolder = std::make_shared<FileFolderItemInfo>();
    fileFolder->uuid = u"ff1"_s;
    fileFolder->title = u"Receipts"_s;

    // Five tasks take indices 0 to 4, the project, folder and two contexts 5 to 8, and the three
    // file kinds 9 to 11. Adding a row in the middle means moving the section starts in render()
    // as well.
    return { overdue, today,   done,   skipped, cancelled, project,
             folder,  context, colour, file,    audio,     fileFolder };
}

// Turns an item into its row widget by its dynamic type. The casts are tried in turn and the first
// match decides, so a type derived from another one here would have to be tested before its base.
// The position in the list is ignored.
QWidget *buildRow(const ListItemRef &item, int)
{
    if (auto row = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        ObjectRowOptions options;
        // Empty lambdas still count as set callbacks, so the row is built as one that can be
        // completed and starred, though nothing happens on a tap.
        options.onComplete = [] {};
        options.onFavorite = [] {};
        return ListItemsFactory::task(row, options);
    }
    if (auto row = std::dynamic_pointer_cast<const ProjectItemInfo>(item))
        return ListItemsFactory::project(row);
    if (auto row = std::dynamic_pointer_cast<const FolderItemInfo>(item))
        return ListItemsFactory::folder(row);
    if (auto row = std::dynamic_pointer_cast<const ContextItemInfo>(item))
        return ListItemsFactory::context(row, true);
    if (auto row = std::dynamic_pointer_cast<const FileItemInfo>(item))
        return ListItemsFactory::file(
            row, {}, {}, {}, {}, [] {}, nullptr);
    if (auto row = std::dynamic_pointer_cast<const AudioItemInfo>(item))
        return ListItemsFactory::audio(
            row, {}, {}, {}, {}, [] {}, nullptr);
    if (auto row = std::dynamic_pointer_cast<const FileFolderItemInfo>(item))
        return ListItemsFactory::fileFolder(row, QColor::fromRgba(0xFF66A1FF), {}, {}, {}, [] {});
    // Reached for a kind with no branch above; the seeded rows contain none.
    return nullptr;
}

// Builds a new page on each call, so no state passes from one theme to the next. The picture it
// returns is in device pixels and carries the pixel ratio of the page.
QImage render(const AppTheme &theme, bool empty)
{
    // Declared before the page, so it is destroyed after it and the theme stays available for the
    // page's whole life.
    ThemeHolder holder;
    holder.setTheme(theme);
    ListPage::Options options;
    options.itemBuilder = buildRow;
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.placeholderBuilder = [] { return ListPlaceholders::build(ListPlaceholders::List::favorites); };
    ListPage page(options);
    page.setAutoFillBackground(true);
    // setAutoFillBackground paints the Window role of the palette, so both are needed for the page
    // to have the theme's background in the grab.
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, theme.scaffoldBackgroundColor);
    page.setPalette(palette);
    // A grab contains just what fits the widget, so the filled page is made tall enough for twelve
    // rows and three headers.
    page.resize(720, empty ? 500 : 1500);
    // Attached before the page is shown, so that its first paint already uses the theme.
    holder.carry(&page);
    page.show();
    // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
    // returns an image.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QList<ListItemRef> rows = empty ? QList<ListItemRef>() : seededRows();
    // The same sections are passed with no rows, too. Their starts 5 and 9 then lie beyond the end
    // of the list, and the page has to show its placeholder instead.
    page.setContent(false,
                    { ListSection { u"tasks"_s, u"Tasks"_s, 0 },
                      ListSection { u"objects"_s, u"Objects"_s, 5 },
                      ListSection { u"files"_s, u"Files"_s, 9 } },
                    rows);
    // Gives layout, late painting and animations time to settle before the picture is taken.
    QTest::qWait(500);
    return page.grab().toImage();
}

// Puts four pictures on one sheet: light on the left, dark on the right, the filled pages above
// and the empty ones below.
TEST(SeededListScreenshotTest, EveryRowKindInBothThemes)
{
    const QImage light = render(AppThemes::light(), false);
    const QImage dark = render(AppThemes::dark(), false);
    const QImage lightEmpty = render(AppThemes::light(), true);
    const QImage darkEmpty = render(AppThemes::dark(), true);
    // Image sizes are in device pixels, while painting uses logical ones. At a ratio of 2 the
    // image is 1440 wide, which gives 720 here, and the sheet of 1440 by 2000 logical units
    // becomes 2880 by 4000 pixels.
    const qreal ratio = light.devicePixelRatio();
    const int width = int(light.width() / ratio);
    const int rowsHeight = int(light.height() / ratio);
    const int emptyHeight = int(lightEmpty.height() / ratio);
    QImage sheet(QSize(2 * width, rowsHeight + emptyHeight) * ratio, QImage::Format_ARGB32);
    sheet.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so it is cleared before painting.
    sheet.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        painter.drawImage(QPoint(0, 0), light);
        painter.drawImage(QPoint(width, 0), dark);
        painter.drawImage(QPoint(0, rowsHeight), lightEmpty);
        painter.drawImage(QPoint(width, rowsHeight), darkEmpty);
    }
    ASSERT_TRUE(sheet.save(testing_support::screenshotFolder() + u"/lists_seeded_list.png"_s));
    // Compares one pixel near the left edge, given in device pixels. It is the one automatic check
    // that the theme reached the page; the rest is left to the eye.
    EXPECT_NE(light.pixelColor(2, 200), dark.pixelColor(2, 200));
}

} // namespace
