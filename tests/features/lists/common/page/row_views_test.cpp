// The object rows and their chrome: borders, check boxes, the hover-gated action bar and the chips.
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/d_item_action_bar.h"
#include "features/lists/common/desktop_linked_objects.h"
#include "features/lists/common/file_folder_list_item.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/linked_object_item.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/project_list_item.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/lists/common/task_list_item.h"
#include "support/row_actions.h"
#include "support/test_support.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

using namespace Qt::StringLiterals;

namespace {

// Full alpha is part of the value, because the border cases go through QColor::fromRgba, which
// reads the alpha byte too.
constexpr QRgb red = 0xFFF44336;

// The uuid doubles as the title, so the row has some text to show. The other fields keep their
// defaults, and a test sets the ones it needs before it builds the view from the row.
std::shared_ptr<TaskItemInfo> rowTask(const QString &uuid)
{
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = uuid;
    row->title = uuid;
    return row;
}

// Shows a row in a window of its own.
template<typename Row> std::unique_ptr<Row> shown(Row *row)
{
    // Takes ownership before the window appears. The row has no parent widget, so the returned
    // pointer is what deletes it when the test ends.
    std::unique_ptr<Row> owned(row);
    owned->resize(600, owned->sizeHint().height());
    owned->show();
    // Delivers the pending show and layout events, so that clicks aimed at the centre of a child
    // widget hit a row that already has its final geometry.
    QCoreApplication::processEvents();
    return owned;
}

// Sends a made-up enter or leave event straight to the row instead of moving the pointer.
// sendEvent is synchronous, so the row has handled the change when this returns.
void hover(QWidget *row, bool inside)
{
    if (inside) {
        // The first two positions are local to the widget and to its window. They are equal here
        // because a row from shown() is its own window.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(row, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row, &leave);
    }
}

// Drags a file over the row, as the window's drop dispatcher does.
void dragFileOver(QWidget *row, const QString &file)
{
    // A missing target ends just this helper, not the calling test, because ASSERT macros return
    // from the function they stand in.
    QVFileDropTarget *target = QVFileDropTarget::of(row);
    ASSERT_NE(target, nullptr);
    // Passes the bare file name without the folder: "/tmp/photo.png" arrives as "photo.png".
    // Awaiting the result lets the target finish its answer before the caller looks at the border.
    testing_support::await(target->didEnter({ QStringList { QFileInfo(file).fileName() }, std::nullopt }));
}

// Skips a row without a drop target, and may be called when no drag came before, as the border
// cases do after each round.
void dragLeave(QWidget *row)
{
    if (QVFileDropTarget *target = QVFileDropTarget::of(row))
        target->didLeave();
}

// Unlike the drag, the drop carries both the bare name and the full path. The file need not exist,
// since QFileInfo::fileName works on the text alone. The target is used unchecked, so the row must
// have one.
void dropFile(QWidget *row, const QString &file)
{
    PlatformFileData data;
    data.fileName = QFileInfo(file).fileName();
    data.path = file;
    QVFileDropTarget::of(row)->didDrop({ std::nullopt, QList<PlatformFileData> { data } });
}

// Presses and releases at the middle of the widget, so the widget must already be laid out.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Two complete clicks with no wait between them, so the second arrives while the first may still
// be pending as a single tap.
void doubleClick(QWidget *widget)
{
    click(widget);
    click(widget);
}

// Collects what rows ask the application to open, in order of arrival, so a test can check both
// how many requests came and what they held. The handlers capture the recorder's address: it must
// not move, and it must outlive the rows, which is why a test declares it before the view.
struct RowRecorder
{
    RowRecorder()
    {
        handlers.location = [this](const QString &location) { locations.append(location); };
        handlers.selection = [this](QWidget *, const ObjectSelectionRequest &request) {
            selections.append(request);
        };
        handlers.editors = testing_support::everyEditor(
            [this](QWidget *, const EditorRequest &request) { editors.append(request); });
        // Stored so that a test can also prove the opposite, that a tap opened no card, by finding
        // the list empty.
        handlers.taskCard = [this](QWidget *, std::optional<QDateTime> date, QString uuid) {
            cards.append({ date, uuid });
        };
    }
    // Makes the recorder what the rows below `widget` open.
    template<typename W> W *on(W *widget)
    {
        // The recorder keeps its own handlers, so it can serve several rows. Returning the widget
        // lets the call wrap a new expression directly inside shown().
        testing_support::carryRowActions(widget, handlers);
        return widget;
    }
    RowActionHandlers handlers;
    QStringList locations;
    QList<ObjectSelectionRequest> selections;
    QList<EditorRequest> editors;
    QList<std::pair<std::optional<QDateTime>, QString>> cards;
};

// Holds no state: each test builds its own rows, options and counters.
class RowViewsTest : public ::testing::Test
{ };

// The table fixes the order of precedence. Hovering files win over everything, a row without a
// colour stays transparent even when completed, and completion turns an existing colour grey. The
// last case would be transparent by its own data, yet expects the blue of the file hover.
TEST_F(RowViewsTest, TheBorderShowsHoveringFilesThenNothingOrGreyOrTheColour)
{
    const struct
    {
        const char *name;
        std::optional<quint32> border;
        bool completed;
        bool filesHover;
        QColor expected;
    } cases[] = {
        { "colour context", red, false, false, QColor::fromRgba(red) },
        { "completed", red, true, false, QColor::fromRgba(0xFFB1B1B1) },
        { "no colour", std::nullopt, false, false, QColor(Qt::transparent) },
        { "no colour, completed", std::nullopt, true, false, QColor(Qt::transparent) },
        { "files over a coloured row", red, false, true, QColor::fromRgba(0xFF66A1FF) },
        { "files over a plain completed row", std::nullopt, true, true, QColor::fromRgba(0xFF66A1FF) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto row = rowTask(u"t"_s);
        row->borderColor = c.border;
        row->completed = c.completed;
        auto view = shown(new TaskListItem(row, {}));
        if (c.filesHover)
            dragFileOver(view.get(), u"/tmp/notes.txt"_s);
        EXPECT_EQ(view->effectiveBorderColor(), c.expected);
        // Runs for the cases without a drag as well, so the check below holds in both situations:
        // after a leave no row may still count as hovered by files.
        dragLeave(view.get());
        EXPECT_FALSE(view->isFilesHovering());
    }
}

TEST_F(RowViewsTest, APictureFolderRefusesATextFileAndStoresAPicture)
{
    QStringList dropped;
    std::optional<QVFileFolderType> droppedInto;
    RowActionHandlers handlers;
    // Stands in for the folder's rule on names: one single name, ending in .png, in a media
    // folder. So "notes.txt" is refused and "photo.png" accepted. It sees names without paths,
    // just as the drag passes them.
    handlers.folderFiles = [](QString, QVFileFolderType type, QStringList names) {
        return type == QVFileFolderType::media && names.size() == 1 && names.first().endsWith(u".png"_s);
    };
    // Captures the two locals by reference. They are declared before the view, so they are still
    // alive when the view is destroyed.
    handlers.fileDrop = [&](QVObjectType, QString, QStringList files,
                            std::optional<QVFileFolderType> folderType) {
        dropped = files;
        droppedInto = folderType;
    };
    auto *folder =
        new FileFolderListItem({ u"f"_s, u"Photos"_s, QVFileFolderType::media, std::nullopt }, {}, {});
    testing_support::carryRowActions(folder, std::move(handlers));
    auto view = shown(folder);

    dragFileOver(view.get(), u"/tmp/notes.txt"_s);
    // A refusal changes nothing that could be waited for, so pending events are run first to give
    // a late answer the chance to colour the border.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->effectiveBorderColor(), QColor(Qt::transparent));
    dropFile(view.get(), u"/tmp/notes.txt"_s);
    // The drop handler would have filled the list, so an empty one shows that the refused file
    // never reached it.
    EXPECT_TRUE(dropped.isEmpty());

    dragFileOver(view.get(), u"/tmp/photo.png"_s);
    ASSERT_TRUE(waitUntil([&] { return view->isFilesHovering(); }));
    dropFile(view.get(), u"/tmp/photo.png"_s);
    // The handler gets the full path although the name check saw the bare name, and the folder
    // type comes along with it.
    EXPECT_EQ(dropped, QStringList { u"/tmp/photo.png"_s });
    EXPECT_EQ(droppedInto, QVFileFolderType::media);
    // The drop itself ends the hover; no separate leave is sent here.
    EXPECT_FALSE(view->isFilesHovering());
}

// Grayed and pressed together choose the glyph: a press shows the opposite of the current state,
// so a pressed open task is checked and a pressed done task is unchecked. Either flag also
// overrides the date colour, which is why the pressed task of today is grey and not green. In that
// greyed look the theme picks the shade: 0xFF8E8E93 in dark, 0xFFB1B1B1 in light.
TEST_F(RowViewsTest, TheCheckBoxGlyphAndColourFollowStateAndDates)
{
    using Look = TaskListItem::CheckBoxLook;
    constexpr char16_t unchecked = TaskListItem::uncheckedGlyph;
    constexpr char16_t checked = TaskListItem::checkedGlyph;
    const struct
    {
        const char *name;
        bool grayed;
        bool pressed;
        std::optional<DatesStatus> status;
        bool dark;
        Look expected;
    } cases[] = {
        { "overdue", false, false, DatesStatus::overdue, true, { unchecked, 0xFFFF2D55 } },
        { "today", false, false, DatesStatus::today, false, { unchecked, 0xFF61DC01 } },
        { "later", false, false, DatesStatus::other, true, { unchecked, 0xFF8E8E93 } },
        { "no dates", false, false, std::nullopt, false, { unchecked, 0xFF8E8E93 } },
        { "done, dark", true, false, DatesStatus::overdue, true, { checked, 0xFF8E8E93 } },
        { "done, light", true, false, DatesStatus::today, false, { checked, 0xFFB1B1B1 } },
        { "pressed open task", false, true, DatesStatus::today, true, { checked, 0xFF8E8E93 } },
        { "pressed done task", true, true, std::nullopt, false, { unchecked, 0xFFB1B1B1 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskListItem::checkBoxLook(c.grayed, c.pressed, c.status, c.dark), c.expected);
    }
}

TEST_F(RowViewsTest, TappingTheBoxOfADoneTaskShowsItOpenAtOnceAndReopensItAfterwards)
{
    int completions = 0;
    auto row = rowTask(u"t"_s);
    row->completed = true;
    ObjectRowOptions options;
    // Both rows below share these options, so the counter runs on: 1 after the first tap, 2 after
    // the second.
    options.onComplete = [&] { ++completions; };
    auto view = shown(new TaskListItem(row, options));
    auto *box = qobject_cast<GlyphView *>(view->leadingView());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->glyph(), QChar(TaskListItem::checkedGlyph));

    click(view->leadingTapArea());
    ASSERT_TRUE(waitUntil([&] { return view->isPressed(); }));
    // The box changes its look first and the callback follows later. Reading the counter at this
    // moment proves that order.
    EXPECT_EQ(completions, 0);
    // Asks the row for its leading view again instead of using the earlier pointer, so the check
    // holds even if the row has replaced that view.
    box = qobject_cast<GlyphView *>(view->leadingView());
    EXPECT_EQ(box->glyph(), QChar(TaskListItem::uncheckedGlyph));
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));

    // A skipped occurrence shows its mark instead of a box; a tap still completes.
    auto skipped = rowTask(u"s"_s);
    skipped->isSkipped = true;
    auto skippedView = shown(new TaskListItem(skipped, options));
    box = qobject_cast<GlyphView *>(skippedView->leadingView());
    EXPECT_EQ(box->glyph(), QChar(TaskListItem::skippedGlyph));
    click(skippedView->leadingTapArea());
    EXPECT_TRUE(waitUntil([&] { return completions == 2; }));
}

TEST_F(RowViewsTest, ButtonsShowAndReactOnlyWhileTheRowIsHovered)
{
    QList<std::pair<bool, bool>> edits;
    int favorites = 0;
    auto row = rowTask(u"t"_s);
    row->memo = u"call back"_s;
    ObjectRowOptions options;
    // The first flag of a pair means the editor should open at the memo, the second at the
    // resources. A plain edit click therefore records { false, false }.
    options.onEdit = [&](bool memo, bool resources) { edits.append({ memo, resources }); };
    options.onFavorite = [&] { ++favorites; };
    auto view = shown(new TaskListItem(row, options));
    hover(view.get(), false); // the pointer may have been over the new window
    DItemActionBar *bar = view->actionBar();
    ASSERT_NE(bar, nullptr);
    using Button = DItemActionBar::Button;
    const QColor grey = QColor::fromRgba(0xFFB1B1B1);

    // Not hovered: only the memo button (the task has a memo) and the star show.
    EXPECT_EQ(bar->buttonColor(Button::edit), QColor(Qt::transparent));
    EXPECT_EQ(bar->buttonColor(Button::addContext), QColor(Qt::transparent));
    EXPECT_EQ(bar->buttonColor(Button::memo), grey);
    // A null button is one the bar does not have at all. A button hidden for lack of hover does
    // exist and merely has a transparent colour.
    EXPECT_EQ(bar->button(Button::remove), nullptr);
    // The memo button is visible and the edit button is not, yet neither may react: being visible
    // does not make a button live while the row is not hovered.
    click(bar->button(Button::memo));
    click(bar->button(Button::edit));
    EXPECT_FALSE(view->isMemoUnfolded());
    EXPECT_TRUE(edits.isEmpty());
    // The star reacts anyway and fills at once.
    click(bar->favoriteSwitch());
    EXPECT_TRUE(bar->isFavoriteOn());
    EXPECT_EQ(favorites, 1);

    hover(view.get(), true);
    EXPECT_EQ(bar->buttonColor(Button::edit), grey);
    // With a memo present the button unfolds it in the row and does not call onEdit, so the list
    // below holds just the entry from the edit button.
    click(bar->button(Button::memo));
    EXPECT_TRUE(view->isMemoUnfolded());
    click(bar->button(Button::edit));
    EXPECT_EQ(edits, (QList<std::pair<bool, bool>> { { false, false } }));

    hover(view.get(), false);
    EXPECT_EQ(bar->buttonColor(Button::edit), QColor(Qt::transparent));
}

// The two projects differ in nothing but uuid and title, and the same options serve both, so the
// differences in their buttons come from the project itself.
TEST_F(RowViewsTest, TheOneStepProjectHasADeadEditButtonAndNoContextOrMemoButton)
{
    QList<std::pair<bool, bool>> edits;
    ObjectRowOptions options;
    options.onEdit = [&](bool memo, bool resources) { edits.append({ memo, resources }); };
    auto oneStep = std::make_shared<ProjectItemInfo>();
    oneStep->uuid = u"1_step_actions"_s;
    oneStep->title = u"One-step actions"_s;
    auto view = shown(new ProjectListItem(oneStep, options));
    hover(view.get(), true);
    DItemActionBar *bar = view->actionBar();
    EXPECT_EQ(bar->button(DItemActionBar::Button::addContext), nullptr);
    EXPECT_EQ(bar->button(DItemActionBar::Button::memo), nullptr);
    // The button is there to be clicked, but the click must not reach onEdit.
    click(bar->button(DItemActionBar::Button::edit));
    EXPECT_TRUE(edits.isEmpty());

    // Any other project without memo: the memo button opens the editor at the memo.
    auto plain = std::make_shared<ProjectItemInfo>();
    plain->uuid = u"p"_s;
    auto plainView = shown(new ProjectListItem(plain, options));
    hover(plainView.get(), true);
    click(plainView->actionBar()->button(DItemActionBar::Button::memo));
    EXPECT_EQ(edits, (QList<std::pair<bool, bool>> { { true, false } }));
}

TEST_F(RowViewsTest, AChipTapRelinksTheRowsObjectAndADoubleTapOpensTheLinkedObject)
{
    RowRecorder recorder;
    auto row = rowTask(u"task-1"_s);
    row->datesInfo = DatesInfo { .datesTitle = u"Today"_s };
    // The slash in the uuid is deliberate test data: the opened location has to escape it, so
    // "pro/ject" becomes "/project/pro%2Fject".
    row->projectInfo = LinkedObjectInfo { QVObjectType::project, u"Home"_s, u"pro/ject"_s, 3 };
    // Chips follow the project first, then this list in order: 0 is Home, 1 is Red, 2 is Gone. The
    // dates add no chip, hence three. Gone has no uuid, which marks its object as no longer there.
    row->contextInfoList = { LinkedObjectInfo { QVObjectType::context, u"Red"_s, u"red"_s, std::nullopt },
                             LinkedObjectInfo { QVObjectType::project, u"Gone"_s, std::nullopt, 0 } };
    auto view = shown(recorder.on(new TaskListItem(row, {})));
    const QList<LinkedObjectItem *> chips = view->findChild<DesktopLinkedObjects *>()->chips();
    ASSERT_EQ(chips.size(), 3);

    doubleClick(chips[0]->tapArea());
    EXPECT_EQ(recorder.locations, QStringList { u"/project/pro%2Fject"_s });

    click(chips[1]->tapArea());
    // Exactly one request, and it is for a context, so the double tap on the project chip before
    // it left no selection request behind.
    ASSERT_TRUE(waitUntil([&] { return recorder.selections.size() == 1; }));
    const ObjectSelectionRequest request = recorder.selections.first();
    EXPECT_EQ(request.selectionType, QVObjectType::context);
    EXPECT_EQ(request.objectType, QVObjectType::task);
    EXPECT_EQ(request.uuid, u"task-1"_s);
    // The preselected uuid is that of the chip's object, while the uuid above is that of the row
    // being changed.
    EXPECT_EQ(request.preselectedUuid, u"red"_s);

    // A chip whose object is gone has no double tap: both taps re-link, nothing opens.
    doubleClick(chips[2]->tapArea());
    ASSERT_TRUE(waitUntil([&] { return recorder.selections.size() == 3; }));
    EXPECT_EQ(recorder.selections[2].selectionType, QVObjectType::project);
    EXPECT_EQ(recorder.selections[2].preselectedUuid, std::nullopt);
    // Still the single location from the first chip.
    EXPECT_EQ(recorder.locations.size(), 1);
    EXPECT_TRUE(recorder.cards.isEmpty());
}

TEST_F(RowViewsTest, AColourContextChipHasAColouredBorderOfTheSameOuterSize)
{
    // Both infos share the title, so the text takes the same width and the size comparison below
    // depends on the border alone. Just the uuid differs, and it decides whether there is a
    // colour.
    const LinkedObjectInfo redInfo { QVObjectType::context, u"Red"_s, u"red"_s, std::nullopt };
    const LinkedObjectInfo workInfo { QVObjectType::context, u"Red"_s, u"work"_s, std::nullopt };
    LinkedObjectItem coloured(redInfo, false);
    LinkedObjectItem plain(workInfo, false);
    LinkedObjectItem grayed(redInfo, true);
    ASSERT_TRUE(coloured.customColor().has_value());
    EXPECT_FALSE(plain.customColor().has_value());
    EXPECT_EQ(coloured.sizeHint(), plain.sizeHint());
    // Uses the info that has a colour of its own, to show that graying overrides it.
    EXPECT_EQ(grayed.glyphColor(), QColor::fromRgba(0xFF8E8E93));
}

} // namespace
