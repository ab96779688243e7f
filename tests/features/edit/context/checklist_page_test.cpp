/*
 * Opens the checklist page in a real window through navigateToChecklist and works it like a user:
 * typing an item, saving, going back, and saving while the database cannot grow. The fixture
 * stores a task with three items and counts the calls of the page's closing callback. The tests
 * compare that count with the rows in the Checklist table, so a double save or a double close
 * would show up.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_checklist.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/qv_icon_button.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "features/edit/checklist/checklist_body.h"
#include "features/edit/checklist/checklist_screen.h"
#include "features/edit/checklist/checklist_tab_view_content.h"
#include "features/edit/checklist/mutable_checklists_container.h"
#include "features/shared/edit/dialog_text_button.h"
#include "features/shared/edit/rounded_text_field.h"
#include "internal/app_main.h"
#include "support/small_editors_fixture.h"
#include "support/themed_test_window.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <gtest/gtest.h>

#include <utility>

using testing_support::waitUntil;

namespace {

class ChecklistPageTest : public SmallEditorsTest
{
protected:
    void SetUp() override
    {
        SmallEditorsTest::SetUp();
        shopping = task(QStringLiteral("shopping"));
        int i = 0;
        for (const char *title : { "Milk", "Bread", "Coffee beans" }) {
            // i is raised here, before it is tested below, so it runs from 1 to 3 and the ticked
            // item is "Bread".
            QVChecklist item = object<QVChecklist>(QStringLiteral("i%1").arg(++i));
            item.title = QLatin1String(title);
            item.parentUuid = shopping.uuid;
            item.state = i == 2 ? QVObjectState::completed : QVObjectState::active;
            item.changedDate = at(1);
            save(item);
        }
    }
    ChecklistScreen *open()
    {
        page = std::make_unique<QCoro::Task<>>(navigateToChecklist(
            window.window(), [this] { ++closings; }, at(5), TaskInfo(shopping.uuid, shopping.title),
            services.transactions, services.changes));
        ChecklistScreen *screen = nullptr;
        // The screen is looked up anew on each try, and it is ready only when its bloc exists and
        // has loaded the three stored items. If no screen appears, null is returned, which the
        // callers check.
        EXPECT_TRUE(waitUntil([&] {
            screen = window.window()->findChild<ChecklistScreen *>();
            return screen && screen->bloc() && screen->bloc()->state().checklists().size() == 3;
        }));
        return screen;
    }
    // The condition is raw SQL; "1" counts the whole table.
    qint64 stored(const QString &where)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Checklist WHERE %1").arg(where)).toLongLong();
    }

    // Declared before the page's task, so it is destroyed after it.
    ThemedTestWindow window { QSize(1000, 760) };
    QVTask shopping;
    int closings = 0;
    std::unique_ptr<QCoro::Task<>> page;
};

} // namespace

TEST_F(ChecklistPageTest, SavingStoresTheTypedItemAndClosesThePageOnce)
{
    ChecklistScreen *screen = open();
    ASSERT_TRUE(screen);
    RoundedTextField *field = screen->body()->content()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Eggs"));
    QTest::qWait(400);
    QDir().mkpath(testing_support::screenshotFolder());
    EXPECT_TRUE(window.window()->grab().save(
        QDir(testing_support::screenshotFolder()).filePath("checklist_page.png")));

    screen->body()->saveButton()->tapArea()->activate();
    ASSERT_TRUE(waitUntil([&] { return closings == 1; }));
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("title = 'Eggs'")) == 1; }));
    // The extra wait gives a second callback time to arrive; without it, the count of one would
    // prove little.
    QTest::qWait(200);
    EXPECT_EQ(closings, 1);
}

TEST_F(ChecklistPageTest, BackWritesNothingAndCallsBackOnce)
{
    ChecklistScreen *screen = open();
    ASSERT_TRUE(screen);
    QTest::keyClicks(screen->body()->content()->field(), QStringLiteral("Eggs"));
    screen->body()->backButton()->tapArea()->activate();
    ASSERT_TRUE(waitUntil([&] { return closings == 1; }));
    QTest::qWait(200);
    // The typed "Eggs" was dropped: only the three items from SetUp are there.
    EXPECT_EQ(stored(QStringLiteral("1")), 3);
    EXPECT_EQ(closings, 1);
}

TEST_F(ChecklistPageTest, ASaveOnAFullDiskKeepsThePageWithItsItemsAndTheNextSaveStoresThemOnce)
{
    // The shell's dialog for database failures, over this window.
    AppErrorZone::setDatabaseErrorDialog(
        [this](std::exception_ptr error) { AppMain::showDatabaseError(window.window(), std::move(error)); });
    AppErrorZone::setApplicationShown(true);
    // The error zone's settings are static and the dialog handler holds this fixture, so they must
    // be cleared even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] {
        AppErrorZone::setDatabaseErrorDialog({});
        AppErrorZone::setApplicationShown(false);
    });
    ChecklistScreen *screen = open();
    ASSERT_TRUE(screen);
    RoundedTextField *field = screen->body()->content()->field();
    field->setFocus();
    window_input::type(window.window(), QStringLiteral("Eggs"));
    ASSERT_EQ(field->text(), QStringLiteral("Eggs"));

    // Each new item takes room that the file no longer has: a genuine "database or disk is full".
    exec(QStringLiteral("CREATE TABLE Ballast(x)"));
    exec(QStringLiteral("CREATE TRIGGER ballast AFTER INSERT ON Checklist BEGIN "
                        "INSERT INTO Ballast VALUES (zeroblob(100000)); END"));
    // The limit is set to the present page count, so the file cannot grow. It comes after the
    // table and the trigger, which need pages of their own. The title alone might still fit into a
    // page already in use; the trigger's 100000 bytes make the insert ask for new ones.
    exec(QStringLiteral("PRAGMA max_page_count = %1")
             .arg(scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    // A button is clicked once it has slid in and stays in place.
    const auto clickStill = [&](QWidget *button) {
        QPoint last = button->mapTo(window.window(), QPoint());
        ASSERT_TRUE(waitUntil([&] {
            QTest::qWait(40);
            const QPoint now = button->mapTo(window.window(), QPoint());
            // exchange() stores the new position and returns the one before, so the wait ends when
            // two readings 40 ms apart agree. With x at 900, 880 and 880, the click follows the
            // third reading.
            return std::exchange(last, now) == now;
        }));
        window_input::click(button);
    };
    QWidget *saveButton = screen->body()->saveButton();
    clickStill(saveButton);
    MessageDialog *told = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (told = window.window()->findChild<MessageDialog *>()) != nullptr; }));
    EXPECT_EQ(told->message(),
              translate(QStringLiteral("database_full_description"))
                  .arg(QDir::toNativeSeparators(source->databaseFilePath())));
    EXPECT_EQ(stored(QStringLiteral("title = 'Eggs'")), 0);
    EXPECT_EQ(closings, 0);
    // The text must survive the failed save, because the second save below takes the item from the
    // same field without typing it again.
    EXPECT_EQ(field->text(), QStringLiteral("Eggs"));

    // Space is freed; the dialog closed, the same page saves again, once.
    exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    // The pointer turns null if the dialog is deleted, so the wait below works whether closing
    // deletes it or only hides it.
    const QPointer<MessageDialog> dialog(told);
    clickStill(told->buttons().first());
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    clickStill(saveButton);
    ASSERT_TRUE(waitUntil([&] { return closings == 1; }));
    EXPECT_EQ(stored(QStringLiteral("title = 'Eggs'")), 1);
    // Three items from SetUp and one "Eggs": the failed attempt left no row behind and the retry
    // added just one.
    EXPECT_EQ(stored(QStringLiteral("1")), 4);
}
