// Renders the four tabs of the task editor in the editor frame, in the light and the dark theme,
// for people to look at (build/screenshots/task_editor_<theme>_<tab>.png). The tabs are wired to
// plain values here the way the editor body wires them to its state holder.
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/edit/checklist/i_checklists_state.h"
#include "features/edit/task/task_checklists_tab_view.h"
#include "features/edit/task/task_main_tab_view.h"
#include "features/edit/task/task_meta_tab_view.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "features/shared/edit/context_families.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "task_editor_views_fixture.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollArea>

using namespace task_editor_views;

namespace {

// Serves the checklist tab from plain fields. The interface hands out references, so the values
// have to live in this object rather than be made inside the getters. The test fills only the
// items; the item being edited and the sort order stay empty.
struct Checklists : IChecklistsState
{
    QList<ChecklistItemData> items;
    std::optional<ChecklistItemData> pending;
    QStringList order;
    const QList<ChecklistItemData> &checklists() const override { return items; }
    const std::optional<ChecklistItemData> &editChecklist() const override { return pending; }
    const QStringList &checklistSortOrder() const override { return order; }
};

// Each entry gets the same glyph, so the project and the contexts in the pictures differ only by
// their titles.
SelectionListItem item(const QString &uuid, const QString &title)
{
    return SelectionListItem { .uuid = uuid, .icon = QChar(0xE803), .title = title };
}

// Writes a real image file, because the resources tab gets a path and not pixels. The picture is
// 200 by 150 with a white circle 80 across whose centre is about (100, 70), close to the middle,
// so cropping or stretching in the tab is easy to see. The file lies in the caller's folder, which
// has to outlast the use of the returned path.
QString picture(const testing_support::TempFolder &folder, const QString &name, QColor color)
{
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(60, 30, 80, 80));
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

// Takes five pictures per theme, ten in all, because the general tab is shown both without and
// with a repetition. Only the window's appearance on screen and the writing of the files are
// checked here; how the tabs look is left to the viewer.
TEST(TaskEditorGalleryTest, RendersEveryTabInBothThemes)
{
    // Set before any tab is built, since the tab titles below are translated while the frame is
    // being constructed.
    Localization::setLocale(QStringLiteral("en"));
    const auto deviceSettings = std::make_shared<FixedDeviceSettings>();
    // Declared outside the loop, so the image files stay available for as long as a panel may use
    // them. The second round writes the same two names again.
    testing_support::TempFolder folder;
    const QDateTime start(QDate(2024, 3, 10), QTime(9, 0));
    const QDateTime end(QDate(2024, 3, 10), QTime(17, 30));

    for (const bool dark : { false, true }) {
        // A holder for each round. It is declared before the panel and is therefore destroyed
        // after it, so the panel never outlives the holder it was given to.
        ThemeHolder holder;
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");

        auto *general = new TaskMainTabView(
            QStringLiteral("Prepare the quarterly report"), QStringLiteral("Ask Dana for the travel costs."),
            { .parentProject = item(QStringLiteral("p1"), QStringLiteral("Finance")),
              .startDate = start,
              .endDate = end },
            { .deviceSettings = deviceSettings });
        // The picker is left empty, as nothing in this test taps the row that adds a context. The
        // colour list is not given yet either; it comes with the second model below.
        auto *meta = new TaskMetaTabView(
            { .contextDataList = { item(QStringLiteral("office"), QStringLiteral("Office")),
                                   item(QStringLiteral("priority2"), QStringLiteral("P2")),
                                   item(QStringLiteral("blue"), QStringLiteral("Blue")) },
              .isFavorite = true },
            {});
        QList<SelectionListItem> colours;
        for (const QString &uuid : ContextFamilies::colorUuids())
            colours.append(item(uuid, uuid));
        // The model is passed as a whole, so the three contexts are repeated next to the new
        // colour list. They are one of each kind: an ordinary context, a priority and a colour,
        // which gives each part of the tab something to show.
        meta->setModel({ .contextDataList = { item(QStringLiteral("office"), QStringLiteral("Office")),
                                              item(QStringLiteral("priority2"), QStringLiteral("P2")),
                                              item(QStringLiteral("blue"), QStringLiteral("Blue")) },
                         .colorContextsList = colours });
        auto *checklist = new TaskChecklistsTabView;
        // Lives until the end of the round and is declared before the panel, so it is still there
        // while the tab that was given it exists.
        Checklists items;
        // One ticked and two open items, so both looks of a row appear in the picture.
        items.items = { ChecklistItemData(QString(), QStringLiteral("Collect the receipts"), true,
                                          std::nullopt, QStringLiteral("c1")),
                        ChecklistItemData(QString(), QStringLiteral("Fill in the table"), false, std::nullopt,
                                          QStringLiteral("c2")),
                        ChecklistItemData(QString(), QStringLiteral("Send it to Dana"), false, std::nullopt,
                                          QStringLiteral("c3")) };
        checklist->setState(items);
        TaskResourcesModel files;
        files.audioNotes = { AudioNoteDisplayData { QStringLiteral("Call notes.m4a"), 95 } };
        // Two images in different colours, so that they can be told apart in the tab.
        files.images = {
            PlatformFileData { .fileName = QStringLiteral("a.png"),
                               .path = picture(folder, QStringLiteral("a.png"), QColor(0x3b7dd8)) },
            PlatformFileData { .fileName = QStringLiteral("b.png"),
                               .path = picture(folder, QStringLiteral("b.png"), QColor(0xd8843b)) }
        };
        files.files = { FileDisplayData { QStringLiteral("Report Q1.pdf"), 482304 },
                        FileDisplayData { QStringLiteral("Figures.xlsx"), 18200 } };
        auto *resources = new TaskResourcesTabView(files, {});

        // The tab numbers used below are positions in this list: 0 general, 1 metadata, 2
        // checklist, 3 files. The focus node therefore carries index 1, the tab that owns it. The
        // last argument has to return a task, so it returns one that finishes at once without
        // doing anything.
        auto *frame = new EditDialogScaffold(
            tr("edit_task_title"),
            { EditTab { .title = tr("general_tab_title"), .glyph = QChar(0xE80A), .content = general },
              EditTab { .title = tr("metadata_tab_title"), .glyph = QChar(0xE80C), .content = meta },
              EditTab { .title = tr("checklist_tab_title"), .glyph = QChar(0xE859), .content = checklist },
              EditTab { .title = tr("files"), .glyph = QChar(0xE86D), .content = resources } },
            { EditorFocusNode { .tabIndex = 1, .focusNode = meta->focusNode() } },
            [] { return []() -> QCoro::Task<> { co_return; }(); });
        // Owns the whole tree: adding the frame to the layout makes it a child of the panel, and
        // the frame goes when the panel is destroyed at the end of the round.
        auto panel = std::make_unique<QWidget>();
        panel->resize(870, 760);
        auto *layout = new QVBoxLayout(panel.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        holder.carry(panel.get());
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // Lets the frame's own delayed opening of a tab pass, with 50 ms to spare, before the test
        // starts selecting tabs itself.
        QTest::qWait(EditDialogScaffold::openTabDelayMs + 50);

        // Waits before each grab so that a tab change or a growing section has come to rest; the
        // dates section alone takes 300 ms. A picture that can't be written fails the test, but
        // the remaining ones are still taken. In the dark round the name "files" gives
        // task_editor_dark_files.png.
        const auto save = [&](const QString &name) {
            QTest::qWait(350);
            EXPECT_TRUE(panel->grab().toImage().save(
                QDir(testing_support::screenshotFolder())
                    .filePath(QStringLiteral("task_editor_%1_%2.png").arg(theme, name))));
        };
        frame->selectTab(0);
        save(QStringLiteral("general_shape_a"));
        // The same project and dates with a days-of-week rule added, so the two pictures of the
        // general tab differ by the repetition alone.
        general->setModel(
            { .parentProject = item(QStringLiteral("p1"), QStringLiteral("Finance")),
              .startDate = start,
              .endDate = end,
              .repetition = { RepetitionSettings { tr("by_days_of_week"), std::nullopt,
                                                   QList<int> { 1, 3, 5 }, 6, QStringLiteral("22.03.2024") },
                              RepetitionType::byDaysOfWeek } });
        // The repetition editor may lie below the visible part of the tab; without scrolling, the
        // picture could miss the very thing it was taken for.
        general->scrollArea()->ensureWidgetVisible(general->repetitionEditor());
        save(QStringLiteral("general_shape_b"));
        frame->selectTab(1);
        save(QStringLiteral("metadata"));
        frame->selectTab(2);
        save(QStringLiteral("checklist"));
        frame->selectTab(3);
        save(QStringLiteral("files"));
    }
}

} // namespace
