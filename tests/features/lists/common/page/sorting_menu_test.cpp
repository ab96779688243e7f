// The sort dialog over a real database: the marked mode, what each pick stores, the manual-order
// tip and the keys.
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/usecases/objects/save_sorting_use_case.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/lists/common/sorting_dialog.h"
#include "features/lists/common/sorting_menu.h"
#include "support/lists_database_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Gives each test a visible window on top of the lists database. A test opens the dialog in that
// window, picks a row, and then checks both the stored sorting and the number of change broadcasts
// that the pick caused.
class SortingMenuTest : public ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the window lives entirely within the
        // time the database is set up.
        ListsDatabaseTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(700, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no window.
        if (window) {
            // Closes whatever a test left open, dialogs and tips alike, from the top down.
            while (RootNavigator::of(window.get())->canPop())
                RootNavigator::of(window.get())->pop();
        }
        // Lets the popped routes finish closing while their window still exists.
        QTest::qWait(250);
        window.reset();
        // The seam is static state. A test may end with an answer still armed, which would
        // otherwise be given to a dialog of the next test.
        MessageDialogTestSeam::clear();
        ListsDatabaseTest::TearDown();
    }

    SortingMenu::Dependencies services()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        return { locator.get<SortingRepository>(), ServerClock(locator.get<ServerTimeDiffSource>()),
                 changes };
    }
    // Shows the menu for one list and returns its dialog, or null with a recorded failure when
    // none appears, so callers check the result. The lambda copies the list type and id, since it
    // may be called after this function's arguments are gone.
    SortingDialog *open(QVSortingListType listType, const QString &listId)
    {
        const SortingMenu menu([listType, listId] { return std::pair(listType, listId); }, services());
        await(menu.show(window.get()));
        SortingDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            OverlayRoute *top = RootNavigator::of(window.get())->topRoute();
            // A route that is closing is passed over, so a previous dialog still on its way out is
            // not mistaken for the new one.
            dialog = top && !top->isClosing() ? top->findChild<SortingDialog *>() : nullptr;
            return dialog != nullptr;
        }));
        return dialog;
    }
    // Counts a dialog as closed from the moment it starts closing, without waiting for its route
    // to disappear.
    bool dialogClosed()
    {
        OverlayRoute *top = RootNavigator::of(window.get())->topRoute();
        return !top || top->isClosing();
    }
    // Stores a mode through the use case, without a dialog, and then clears the broadcasts, so
    // that a test counts just what comes after its preparation.
    void store(QVSortingListType listType, const QString &listId, QVSortingType type)
    {
        const SortingMenu::Dependencies s = services();
        await(SaveSortingUseCase(s.repository, s.clock, s.changes, listType, listId, type).call());
        broadcasts.clear();
    }
    // Returns the row as it is stored, which can also be one marked deleted; a present value alone
    // does not mean the sorting is in force.
    std::optional<QVSorting> stored(QVSortingListType listType, const QString &listId)
    {
        return await(ServiceLocator::instance().get<SortingRepository>()->getSorting(listId, listType));
    }
    // Picks row `index` and waits until the dialog is gone and the pick has stored its change (or,
    // for a pick that changes nothing, a while).
    void pick(SortingDialog *dialog, int index, bool changes = true)
    {
        // Allows the result of open() to be passed in directly: a null dialog ends the pick here
        // with a failure.
        ASSERT_NE(dialog, nullptr);
        // Taken before the choice, because the broadcast may arrive while the dialog is still
        // closing.
        const qsizetype before = broadcasts.size();
        dialog->choose(index);
        ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));
        if (changes)
            ASSERT_TRUE(waitUntil([&] { return broadcasts.size() > before; }));
        else
            QTest::qWait(300);
    }

    std::unique_ptr<QWidget> window;
};

// The tests address the rows by index: 0 oldest first, 1 newest first, 2 alphabetical, 3 manual, 4
// reset. Row 4 is an action and not a mode, so with nothing stored or after a reset the mark is on
// row 0.
TEST_F(SortingMenuTest, TheDialogMarksTheStoredModeAndNeverTheReset)
{
    const QString day = QStringLiteral("05032024");
    SortingDialog *dialog = open(QVSortingListType::dailyPlan, day);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rowCount(), 5);
    EXPECT_EQ(dialog->markedRow(), 0); // nothing stored: oldest first
    EXPECT_EQ(dialog->parentWidget()->width(), SortingDialog::dialogWidth);
    EXPECT_EQ(dialog->rowView(4)->height(), SortingDialog::rowHeight);
    // Popping the route closes the dialog without choosing anything.
    RootNavigator::of(window.get())->pop();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));

    store(QVSortingListType::dailyPlan, day, QVSortingType::alphabetically);
    dialog = open(QVSortingListType::dailyPlan, day);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->markedRow(), 2);
    // Lets the opening finish, so the saved picture shows the dialog in its final state.
    QTest::qWait(300);
    window->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("sorting_dialog.png")));
    RootNavigator::of(window.get())->pop();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));

    // A reset daily-plan order stays, marked deleted, and no longer counts.
    store(QVSortingListType::dailyPlan, day, QVSortingType::creationDateAsc);
    ASSERT_TRUE(stored(QVSortingListType::dailyPlan, day));
    dialog = open(QVSortingListType::dailyPlan, day);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->markedRow(), 0);
}

TEST_F(SortingMenuTest, APickStoresTheModeTheCurrentOneDoesNothingAndTheResetDeletesPerListType)
{
    const struct
    {
        QVSortingListType listType;
        QString listId;
        // Tells the two kinds of reset apart: the row is either kept and marked deleted, or
        // removed altogether.
        bool keepsDeletedRow;
    } cases[] = {
        { QVSortingListType::project, QStringLiteral("vorn_box"), false },
        { QVSortingListType::favorites, QStringLiteral("root_favorites"), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listId.toStdString());
        broadcasts.clear();
        pick(open(c.listType, c.listId), 1); // newest first
        std::optional<QVSorting> row = stored(c.listType, c.listId);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type, QVSortingType::creationDateDesc);
        EXPECT_EQ(broadcasts.size(), 1);

        // No broadcast is expected, so the pick waits a fixed time instead. The unchanged internal
        // id then shows that the row was not replaced by an equal one.
        pick(open(c.listType, c.listId), 1, false); // the current mode again
        EXPECT_EQ(broadcasts.size(), 1);
        EXPECT_EQ(stored(c.listType, c.listId)->internalId, row->internalId);

        pick(open(c.listType, c.listId), 4); // reset
        row = stored(c.listType, c.listId);
        EXPECT_EQ(row.has_value(), c.keepsDeletedRow);
        if (row)
            EXPECT_EQ(row->state, QVObjectState::deleted);
        // One broadcast for the first pick, none for the repeated one, one for the reset.
        EXPECT_EQ(broadcasts.size(), 2);
    }
}

TEST_F(SortingMenuTest, ManualStoresNothingAndExplainsDraggingOnlyWhileTheScreenIsShown)
{
    const QString list = QStringLiteral("p");
    store(QVSortingListType::project, list, QVSortingType::alphabetically);
    // Armed before the pick, because the tip opens by itself after a delay. Once it has been
    // answered, the seam is no longer armed, and that is what the wait below looks for.
    MessageDialogTestSeam::answerNextWithButton(0);
    pick(open(QVSortingListType::project, list), 3, false);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    const auto tip = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->title, Localization::text(QStringLiteral("sort_manually_tip")));
    EXPECT_EQ(tip->message, Localization::text(QStringLiteral("sort_manually_tip_description")));
    ASSERT_EQ(tip->buttons.size(), 1);
    EXPECT_EQ(tip->buttons.first().title, Localization::text(QStringLiteral("ok_thanks")));
    // Picking manual leaves the earlier mode in place: the list was alphabetical before and still
    // is.
    EXPECT_EQ(stored(QVSortingListType::project, list)->type, QVSortingType::alphabetically);
    EXPECT_TRUE(broadcasts.isEmpty());
    // The path starting with a colon is a Qt resource, so this checks that the picture is built
    // into the program.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/images/popup/sort_manual.svg")));

    // The screen goes within the delay: no tip.
    MessageDialogTestSeam::answerNextWithButton(0);
    SortingDialog *dialog = open(QVSortingListType::project, list);
    ASSERT_NE(dialog, nullptr);
    // Calls choose() directly, since pick() would keep the window visible for another 300 ms and
    // the tip could appear meanwhile.
    dialog->choose(3);
    window->hide();
    // Three times the delay, so that a tip still on its way would have appeared by now.
    QTest::qWait(SortingMenu::tipDelayMs * 3);
    // Still armed means that no dialog came to take the answer. TearDown clears it.
    EXPECT_TRUE(MessageDialogTestSeam::isArmed());
}

// The tip as it shows: its picture above the title is drawn, not an empty block.
TEST_F(SortingMenuTest, TheManualSortingTipShowsItsPicture)
{
    // The seam is not armed here, so the tip opens as a real dialog whose widgets can be examined.
    pick(open(QVSortingListType::project, QStringLiteral("p")), 3, false);
    MessageDialog *tip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        OverlayRoute *top = RootNavigator::of(window.get())->topRoute();
        tip = top && !top->isClosing() ? top->findChild<MessageDialog *>() : nullptr;
        return tip != nullptr;
    }));
    EXPECT_EQ(tip->title(), Localization::text(QStringLiteral("sort_manually_tip")));
    ASSERT_TRUE(tip->hasPicture());
    bool drawn = false;
    for (QLabel *label : tip->findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            continue;
        // The picture's own pixels are not all one colour.
        const QImage picture = label->grab().toImage();
        // Walks down the middle column and compares each pixel with the topmost one. A single
        // different pixel proves that something was drawn, and an evenly filled block fails.
        const QRgb first = picture.pixel(picture.width() / 2, 0);
        for (int y = 0; y < picture.height() && !drawn; ++y)
            drawn = picture.pixel(picture.width() / 2, y) != first;
    }
    EXPECT_TRUE(drawn);
}

// Uses the keyboard alone, on a list with nothing stored, so that any stored row must come from
// the Return key.
TEST_F(SortingMenuTest, ArrowsMoveEnterPicksAndEscapeClosesWithoutAPick)
{
    const QString list = QStringLiteral("keys");
    SortingDialog *dialog = open(QVSortingListType::folder, list);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->focusedRow(), 0);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));
    // Leaves time for a store that should not happen to show itself before the check.
    QTest::qWait(50);
    EXPECT_FALSE(stored(QVSortingListType::folder, list));

    dialog = open(QVSortingListType::folder, list);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Down);
    QTest::keyClick(dialog, Qt::Key_Down);
    QTest::keyClick(dialog, Qt::Key_Up);
    QTest::keyClick(dialog, Qt::Key_Down);
    // The focus starts on row 0 and goes 1, 2, 1, 2. The step up in between shows that both
    // directions work.
    EXPECT_EQ(dialog->focusedRow(), 2);
    QTest::keyClick(dialog, Qt::Key_Return);
    // Waits for the stored row itself, since the dialog may close before the change is written.
    ASSERT_TRUE(waitUntil([&] { return stored(QVSortingListType::folder, list).has_value(); }));
    EXPECT_EQ(stored(QVSortingListType::folder, list)->type, QVSortingType::alphabetically);
}

} // namespace
