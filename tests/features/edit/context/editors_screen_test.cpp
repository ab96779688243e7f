/*
 * Drives the context and folder editors in a window: the tests open a dialog, type, tap and press
 * keys, then look at widgets, stored rows, sounds and usage events. The fixture puts a recording
 * picker into editorServices, so a tap on the parent row is answered from `answer` without a
 * selection screen. Results arrive through the event loop, so a test waits for something it can
 * observe before it goes on. Where nothing should happen, it first waits for the window to stand
 * still or for the editors to be gone.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/context/edit_context_body.h"
#include "features/edit/context/show_context_dialog.h"
#include "features/edit/folder/edit_folder_body.h"
#include "features/edit/folder/show_folder_dialog.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/memo_tab_view.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/switch_row.h"
#include "internal/app_main.h"
#include "support/small_editors_fixture.h"
#include "support/standing_still.h"
#include "support/themed_test_window.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The editors in a window over the seeded database, with a picker that records how it was asked
// and answers with `answer`.
class EditorsScreenTest : public SmallEditorsTest
{
protected:
    // The base set-up runs first because the picker is then put into the services it prepares. The
    // holders are counted before a test opens an editor, which gives waitGone the number to come
    // back to.
    void SetUp() override
    {
        SmallEditorsTest::SetUp();
        holdersBefore = BlocBase::liveCount();
        editorServices.pickObject =
            [this](QWidget *, SelectionType type,
                   ObjectSelectionOptions options) -> QCoro::Task<std::optional<SelectionListItem>> {
            // Both arguments are recorded before the answer is given, so a test that sees the new
            // parent in the row can read them without another wait.
            pickedTypes.append(type);
            pickerCalls.append(options);
            co_return answer;
        };
    }

    // Finds the body by its type among the window's children and passes over hidden ones and those
    // on a closing route, since a replaced editor may still exist while it leaves. If several
    // qualify, the last one found is returned. On a timeout the expectation fails and the result
    // is null, so assert the pointer before using it.
    template<typename Body> Body *shown() const
    {
        Body *body = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (Body *candidate : window.window()->findChildren<Body *>())
                if (candidate->isVisible() && !OverlayRoute::of(candidate)->isClosing())
                    body = candidate;
            return body != nullptr;
        }));
        return body;
    }
    // The show call is awaited before the body is looked up, so the search starts when the dialog
    // has been asked for and any editor it replaces can be told by its closing route.
    EditContextBody *openContext(ShowContextDialogOptions options)
    {
        await(showContextDialog(window.window(), editorServices, std::move(options)));
        return shown<EditContextBody>();
    }
    EditFolderBody *openFolder(ShowFolderDialogOptions options)
    {
        await(showFolderDialog(window.window(), editorServices, std::move(options)));
        return shown<EditFolderBody>();
    }
    static QString frameTitle(EditObjectBody *body)
    {
        return body->frame()->editorPage()->titleLabel()->text();
    }
    void shoot(const QString &name)
    {
        EXPECT_TRUE(testing_support::waitStandingStill(window.window())); // the panel has slid in
        // Saving an image does not create missing folders, so the path is made first; mkpath also
        // succeeds when it exists.
        QDir().mkpath(testing_support::screenshotFolder());
        EXPECT_TRUE(window.window()->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    // Clicks the centre of the widget: one of 200 by 40 is pressed at (100, 20).
    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }
    // True as soon as the top route has begun to close, even while it can still be seen. The top
    // route is asked for only when there is something to pop. Use waitGone where a test needs the
    // editors' work to be finished as well.
    bool closed() const
    {
        return !RootNavigator::of(window.window())->canPop() ||
            RootNavigator::of(window.window())->topRoute()->isClosing();
    }
    // Waits until every panel has closed and left the window and the editors' state holders have
    // gone, each after what its closing stored, if anything. (Holders asked to go outside any event
    // loop are deleted here, as a running loop would.)
    void waitGone()
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<OverlayRoute *> routes = window.window()->findChildren<OverlayRoute *>();
            // Three conditions must hold in the same look: the routes still present are closing
            // and hidden, the live holders are back to the count from SetUp, and nothing moves. An
            // empty list of routes passes, so panels that are already deleted do not hold up the
            // wait.
            return std::ranges::all_of(
                       routes,
                       [](const OverlayRoute *route) { return route->isClosing() && route->isHidden(); }) &&
                BlocBase::liveCount() <= holdersBefore && testing_support::standsStill(window.window());
        }));
    }

    ThemedTestWindow window { QSize(1000, 700) };
    int holdersBefore = 0;
    QList<ObjectSelectionOptions> pickerCalls;
    QList<SelectionType> pickedTypes;
    // Read when the picker is called and not when it is installed, so a test can set it any time
    // before its tap. Left empty, the picker returns no entry.
    std::optional<SelectionListItem> answer;
};

} // namespace

TEST_F(EditorsScreenTest, AnExistingContextShowsItsParentAndItsPickerLeavesItOut)
{
    titledContext(QStringLiteral("garden"));
    // The fixture titles a context with its uuid in capitals, hence SUB, GARDEN and OTHER below.
    // It is saved a second time to add the memo.
    QVContext sub = titledContext(QStringLiteral("sub"), QStringLiteral("garden"));
    sub.memo = QStringLiteral("Things for later");
    save(sub);
    titledContext(QStringLiteral("other"));
    EditContextBody *body = openContext({ .editContextUuid = QStringLiteral("sub") });
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), translate(QStringLiteral("edit_context_title")));
    EXPECT_EQ(body->nameEditor()->text(), "SUB");
    ASSERT_TRUE(body->parentRow());
    EXPECT_EQ(body->parentRow()->value(), "GARDEN");
    EXPECT_EQ(body->parentRow()->glyph(), QChar(0xE803));
    shoot(QStringLiteral("context_editor.png"));

    answer = SelectionListItem { .uuid = QStringLiteral("other"),
                                 .icon = QChar(0xE803),
                                 .title = QStringLiteral("OTHER") };
    tap(body->parentRow()->tapArea());
    ASSERT_TRUE(waitUntil([&] { return body->parentRow()->value() == QLatin1String("OTHER"); }));
    ASSERT_EQ(pickerCalls.size(), 1);
    EXPECT_EQ(pickedTypes.first(), SelectionType::context);
    // The edited context goes to the picker as the uuid to filter out, so that it is not offered
    // as its own parent, and the present parent is passed as already selected.
    EXPECT_EQ(pickerCalls.first().filterUuid, "sub");
    EXPECT_EQ(pickerCalls.first().selectedObjectUuids, QStringList { "garden" });
    // value_or(true) makes an unset option fail too: the editor has to ask for a single choice
    // explicitly.
    EXPECT_FALSE(pickerCalls.first().useMultiSelection.value_or(true));

    QTest::keyClick(body->nameEditor()->field(), Qt::Key_S, Qt::ControlModifier);
    // Polls the database, as the key press returns before the save is done. The row exists from
    // the start, so only its parent has to change for the wait to end.
    ASSERT_TRUE(waitUntil(
        [&] { return stored<QVContext>(QStringLiteral("sub"))->parentUuid == QLatin1String("other"); }));
    EXPECT_TRUE(waitUntil([&] { return closed(); })); // once the context is stored
    // The sound is waited for on its own because the row can be readable before it is played. It
    // is the edit sound since "sub" was already stored.
    ASSERT_TRUE(waitUntil([&] { return !sounds.isEmpty(); }));
    EXPECT_EQ(sounds, QStringList { "assets/sounds/edit.wav" });
}

TEST_F(EditorsScreenTest, SystemContextsHideTheParentRowAndTheColourParentOpensNoPicker)
{
    EditContextBody *red = openContext({ .editContextUuid = QStringLiteral("red") });
    ASSERT_TRUE(red);
    // For this system context the row is not merely hidden: the body returns a null pointer, so
    // code using parentRow() has to check it.
    EXPECT_EQ(red->parentRow(), nullptr);
    QTest::keyClick(red->nameEditor()->field(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));

    // This context is not a system one and does show a parent row, but its parent is "color", and
    // that alone must keep the picker shut.
    QVContext tinted = titledContext(QStringLiteral("tinted"), QStringLiteral("color"));
    EditContextBody *body = openContext({ .editContextUuid = QStringLiteral("tinted") });
    ASSERT_TRUE(body && body->parentRow());
    tap(body->parentRow()->tapArea());
    // There is no result to wait for when a tap should do nothing. Reading pickerCalls straight
    // after the click could pass merely because the picker had not been reached yet.
    ASSERT_TRUE(testing_support::waitStandingStill(window.window())) << "the tap has acted";
    EXPECT_TRUE(pickerCalls.isEmpty());
}

TEST_F(EditorsScreenTest, AnUnknownContextOpensANewOneAndABlankTitleIsRefused)
{
    const qint64 before = count(QStringLiteral("Context"));
    // No context has this uuid, so the editor falls back to a new one and takes over the favourite
    // flag given in the options.
    EditContextBody *body = openContext({ .editContextUuid = QStringLiteral("gone"), .isFavorite = true });
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), translate(QStringLiteral("new_context_title")));
    EXPECT_EQ(body->parentRow()->value(), translate(QStringLiteral("no_context_title")));
    EXPECT_TRUE(body->favoriteSwitcher()->value());
    // Three spaces make the field blank but not empty, so a test for an empty text alone would let
    // this title through.
    QTest::keyClicks(body->nameEditor()->field(), QStringLiteral("   "));
    QTest::keyClick(body->nameEditor()->field(), Qt::Key_S, Qt::ControlModifier);
    RootNavigator *navigator = RootNavigator::of(window.window());
    // The message is looked for under the top route, which shows that it opened above the editor
    // and left the editor in place beneath it.
    ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->findChild<MessageDialog *>() != nullptr; }));
    EXPECT_EQ(navigator->topRoute()->findChild<MessageDialog *>()->message(),
              translate(QStringLiteral("input_name_title")));
    navigator->pop(); // the error
    navigator->pop(); // the editor: a back request with a blank title stores nothing
    // The count is read only after the editor and its holder are gone; a save started by closing
    // could otherwise still be running and the check would pass too early.
    waitGone();
    EXPECT_EQ(count(QStringLiteral("Context")), before);
}

// Compares two ways of leaving an editor with a typed title: Escape drops the text, while opening
// another editor in its place stores it.
TEST_F(EditorsScreenTest, EscapeNeverSavesAndAReplacedEditorSavesItsTitledContext)
{
    const qint64 before = count(QStringLiteral("Context"));
    EditContextBody *body = openContext({});
    QTest::keyClicks(body->nameEditor()->field(), QStringLiteral("Dropped"));
    QTest::keyClick(body->nameEditor()->field(), Qt::Key_Escape);
    // Waiting for the holders to go gives an unwanted save the time to show up in the count. It
    // also starts the second half with no editor left from the first.
    waitGone();
    EXPECT_EQ(count(QStringLiteral("Context")), before);

    body = openContext({});
    QTest::keyClicks(body->nameEditor()->field(), QStringLiteral("Kept"));
    openFolder({}); // replaces the context editor
    // `before` was taken ahead of both editors, so one more row in total means that only the
    // second title was written.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("Context")) == before + 1; }));
    // The highest internal_id belongs to the row added last, so this reads the title of the
    // context just stored.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT title FROM Context ORDER BY internal_id DESC LIMIT 1")).toString(),
        "Kept");
}

TEST_F(EditorsScreenTest, TheFolderEditorShowsThePlaceholderForNoParent)
{
    titledFolder(QStringLiteral("top"));
    // A new folder opened with a parent shows it from the start; the rest of the test has to take
    // that parent away again.
    EditFolderBody *body = openFolder({ .parentFolderUuid = QStringLiteral("top") });
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), translate(QStringLiteral("new_folder_title")));
    EXPECT_EQ(body->parentRow()->value(), "TOP");
    QTest::keyClicks(body->nameEditor()->field(), QStringLiteral("Projects 2027"));
    shoot(QStringLiteral("folder_editor.png"));

    // The picker returns a real entry here and not an empty optional: picking this row means "no
    // parent", which the editor shows as the translated placeholder.
    answer = SelectionListItem::noCategory(); // the picker's no-folder row
    tap(body->parentRow()->tapArea());
    ASSERT_TRUE(waitUntil(
        [&] { return body->parentRow()->value() == translate(QStringLiteral("no_folder_title")); }));
    // value(0) gives a default value for an empty list, so a picker that was never called ends in
    // failed expectations and not in an access out of range.
    EXPECT_EQ(pickedTypes.value(0), SelectionType::folder);
    EXPECT_EQ(pickerCalls.value(0).selectedObjectUuids, QStringList { "top" });
    // A new folder is not stored yet, so there is no uuid of its own to keep out of the picker.
    EXPECT_FALSE(pickerCalls.value(0).filterUuid.has_value());
    QTest::mouseClick(body->frame()->editorPage()->saveButton(), Qt::LeftButton);
    // The condition on parent_id shows that the picked row won over the parent given when the
    // editor was opened.
    ASSERT_TRUE(waitUntil([&] {
        return scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM Folder WHERE title = 'Projects 2027' AND parent_id IS NULL"))
                   .toInt() == 1;
    }));
    // The row can be found before the steps after the save are done, so the sound is awaited
    // before the usage events are read.
    ASSERT_TRUE(waitUntil([&] { return !sounds.isEmpty(); }));
    EXPECT_EQ(usageEvents, QList<AnalyticsEventType> { AnalyticsEventType::categoryCreation });
}

// Takes one editor through a failed save and a good one. The failure must be told to the user,
// write no folder and leave name and memo as typed, so that the same keys can store them later.
TEST_F(EditorsScreenTest, ASaveOnAFullDiskKeepsTheFolderEditorWithItsTextAndTheNextSaveStoresItOnce)
{
    // The shell's dialog for database failures, over this window.
    AppErrorZone::setDatabaseErrorDialog(
        [this](std::exception_ptr error) { AppMain::showDatabaseError(window.window(), std::move(error)); });
    AppErrorZone::setApplicationShown(true);
    // Both settings are static and outlive the test, and the dialog handler holds `this`. The
    // guard resets them on each way out, including the early return of a failed ASSERT.
    const auto restore = qScopeGuard([] {
        AppErrorZone::setDatabaseErrorDialog({});
        AppErrorZone::setApplicationShown(false);
    });
    const qint64 before = count(QStringLiteral("Folder"));
    EditFolderBody *body = openFolder({});
    ASSERT_TRUE(body);
    // The text is sent to the window and lands wherever the focus is, so typing before the name
    // field has it could lose the title.
    ASSERT_TRUE(waitUntil([&] { return body->nameEditor()->field()->hasFocus(); }));
    window_input::type(window.window(), QStringLiteral("Taxes"));
    // A memo pasted in, longer than a page of the file, so that storing it needs new pages.
    const QString memo = QStringLiteral("Receipts of the year, sorted by month. ").repeated(300).trimmed();
    // The phrase has 39 characters, so 300 of them without the last space make 11699. With the end
    // trimmed beforehand, the later comparison does not depend on how a save treats trailing
    // spaces.
    QGuiApplication::clipboard()->setText(memo);
    window_input::click(body->frame()->tabTile(1));
    // The paste goes to the focused widget as well, so the memo field must have taken the focus
    // from the name first.
    ASSERT_TRUE(waitUntil([&] { return body->memoTab()->field()->hasFocus(); }));
    window_input::key(window.window(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return body->memoTab()->field()->text() == memo; }));

    // The file may not grow past the pages it has: a genuine "database or disk is full".
    exec(QStringLiteral("VACUUM"));
    // VACUUM has just removed the free pages inside the file, which the memo could have filled
    // without growing it. With the limit set to the present page count, the insert then finds
    // neither a free page nor a new one.
    exec(QStringLiteral("PRAGMA max_page_count = %1")
             .arg(scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    MessageDialog *told = nullptr;
    // The pointer is assigned within the condition, so the dialog that ended the wait is the one
    // examined below.
    ASSERT_TRUE(waitUntil([&] { return (told = window.window()->findChild<MessageDialog *>()) != nullptr; }));
    EXPECT_EQ(told->message(),
              translate(QStringLiteral("database_full_description"))
                  .arg(QDir::toNativeSeparators(source->databaseFilePath())));
    EXPECT_EQ(count(QStringLiteral("Folder")), before);
    EXPECT_FALSE(closed());
    EXPECT_EQ(body->nameEditor()->field()->text(), QStringLiteral("Taxes"));
    EXPECT_EQ(body->memoTab()->field()->text(), memo);

    // Space is freed; the dialog closed, the same editor saves again, once.
    // A button is clicked once it has slid in and the window stands still.
    const auto clickStill = [&](QWidget *button) {
        // std::exchange stores the new position and returns the previous one, so the wait ends
        // when two looks in a row agree. The first look compares with an empty optional and cannot
        // match: positions y 120, 80 and 80 end it on the third.
        std::optional<QPoint> last;
        ASSERT_TRUE(waitUntil([&] {
            const QPoint now = button->mapTo(window.window(), QPoint());
            return std::exchange(last, now) == now && testing_support::standsStill(window.window());
        }));
        window_input::click(button);
    };
    // Lifts the limit set above, so that the second save can get the pages the first one was
    // refused.
    exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    // The dialog may be deleted once it has closed. QPointer then becomes null, which the wait
    // below accepts, while `told` must not be used after the click.
    const QPointer<MessageDialog> dialog(told);
    clickStill(told->buttons().first());
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    // Selects by title without a limit, so a row left behind by the failed attempt would make two
    // and fail the size check.
    const QList<QVariantMap> stored = rows(QStringLiteral("SELECT memo FROM Folder WHERE title = 'Taxes'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(QStringLiteral("memo")).toString(), memo);
    EXPECT_EQ(count(QStringLiteral("Folder")), before + 1);
}
