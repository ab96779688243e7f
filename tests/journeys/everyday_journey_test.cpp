// A person's everyday use of a task: completing and reopening it, timing it, finding it, deleting
// it and bringing it back from the trash, and exporting the day as a PDF.
#include "journey_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

using testing_support::waitUntil;

class EverydayJourney : public JourneyTest
{
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(passOnboarding());
        ASSERT_NO_FATAL_FAILURE(createTaskByKeyboard(QStringLiteral("Call the plumber")));
        closeHintIfShown();
    }

    QVariantMap task()
    {
        return rows(QStringLiteral(
                        "SELECT internal_id, state, status, completion_date FROM Task WHERE title = "
                        "'Call the plumber'"))
            .value(0);
    }
};

TEST_F(EverydayJourney, ATaskIsCompletedReopenedTimedFoundDeletedAndRestored)
{
    const qint64 id = task().value(QStringLiteral("internal_id")).toLongLong();

    // Complete with the row's check box. The row moves under "Completed"; once it stands there,
    // the same box reopens it and it moves back.
    QWidget *box = stillSmallestShown(QStringLiteral("Call the plumber"));
    ASSERT_TRUE(box);
    window_input::click(box);
    ASSERT_TRUE(waitUntil([&] { return !task().value(QStringLiteral("completion_date")).isNull(); }));
    ASSERT_TRUE(waitShown(QStringLiteral("Completed")));
    testing_support::settle();
    closeHintIfShown(300);
    box = stillSmallestShown(QStringLiteral("Call the plumber"));
    ASSERT_TRUE(box);
    window_input::click(box);
    ASSERT_TRUE(waitUntil([&] { return task().value(QStringLiteral("completion_date")).isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("Completed")); }));
    testing_support::settle();

    // Start and stop the timer on the task's card.
    ASSERT_TRUE(clickOn(QStringLiteral("Call the plumber")));
    QWidget *complete = waitShown(QStringLiteral("Complete task"));
    ASSERT_TRUE(complete);
    QWidget *startButton = scrollTo(scrollAreaOf(complete), QStringLiteral("Start"));
    ASSERT_TRUE(startButton);
    window_input::click(startButton);
    const QString timings = QStringLiteral("SELECT start_date, stop_date FROM Timing WHERE parent_id = ?");
    ASSERT_TRUE(waitForRows(timings,
                            [](const QList<QVariantMap> &found) {
                                return found.size() == 1 &&
                                    found[0].value(QStringLiteral("stop_date")).isNull();
                            },
                            { id }));
    ASSERT_TRUE(clickOn(QStringLiteral("Stop")));
    ASSERT_TRUE(waitForRows(timings,
                            [](const QList<QVariantMap> &found) {
                                return found.size() == 1 &&
                                    !found[0].value(QStringLiteral("stop_date")).isNull();
                            },
                            { id }));
    press(Qt::Key_Escape);
    testing_support::settle();

    // Search finds it by a part of its title.
    ASSERT_TRUE(clickOn(QStringLiteral("Search")));
    type(QStringLiteral("plumb"));
    // The list narrows to the task: the built-in categories no longer show.
    ASSERT_TRUE(waitUntil(
        [&] { return shown(QStringLiteral("Call the plumber")) && !shown(QStringLiteral("My work")); }));
    press(Qt::Key_Escape);

    // Delete it from its card; the trash brings it back.
    ASSERT_TRUE(clickOn(QStringLiteral("Daily plan")));
    closeHintIfShown(300);
    ASSERT_TRUE(clickOn(QStringLiteral("Call the plumber")));
    complete = waitShown(QStringLiteral("Complete task"));
    ASSERT_TRUE(complete);
    QWidget *remove = scrollTo(scrollAreaOf(complete), QStringLiteral("Delete task"));
    ASSERT_TRUE(remove);
    window_input::click(remove);
    ASSERT_TRUE(clickOn(QStringLiteral("Yes")));
    ASSERT_TRUE(waitUntil([&] { return task().value(QStringLiteral("state")).toInt() == 1; }));
    testing_support::settle();
    ASSERT_TRUE(clickOn(QStringLiteral("Menu")));
    ASSERT_TRUE(clickOn(QStringLiteral("Trash")));
    ASSERT_TRUE(clickOn(QStringLiteral("Call the plumber")));
    ASSERT_TRUE(clickOn(QStringLiteral("Yes, restore")));
    ASSERT_TRUE(waitUntil([&] { return task().value(QStringLiteral("state")).toInt() == 0; }));
}

TEST_F(EverydayJourney, TheDayIsExportedAsAPdfThroughTheSaveDialog)
{
    const QString target = folder.filePath(QStringLiteral("today.pdf"));
    ASSERT_TRUE(clickOn(QStringLiteral("Additional options")));
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Export as PDF")));
    // The preview is made, then saved where the person types.
    QWidget *save = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (save = shown(QStringLiteral("Save"))) && save->isEnabled(); }, 20000));
    ASSERT_TRUE(clickOn(QStringLiteral("Save")));
    ASSERT_TRUE(window_input::answerFileDialog(target));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(target).size() > 0; }));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // Nothing else was told: no failure message over the window.
    EXPECT_EQ(shown(QStringLiteral("Export error")), nullptr);
}

TEST_F(EverydayJourney, FilesArePickedOnTheTaskCardAndOnTheFilesDashboardAndACancelAddsNothing)
{
    const auto makeFile = [this](const QString &name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        return file.fileName();
    };
    const qint64 id = task().value(QStringLiteral("internal_id")).toLongLong();
    const QString resources =
        QStringLiteral("SELECT r.internal_id, l.object_id FROM Resource r "
                       "LEFT JOIN Resources_Objects l ON l.resource_id = r.internal_id");

    // The card's attachment buttons: the first adds any file.
    ASSERT_TRUE(clickOn(QStringLiteral("Call the plumber")));
    ASSERT_TRUE(waitShown(QStringLiteral("Complete task")));
    QWidget *attach = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *w : window->findChildren<QWidget *>())
            if (QByteArray(w->metaObject()->className()) == "TaskResourceActionButton" && inFrontAt(w))
                return (attach = w) != nullptr;
        return false;
    }));
    waitStill(attach);
    window_input::click(attach);
    ASSERT_TRUE(window_input::answerFileDialog(makeFile(QStringLiteral("invoice.txt"))));
    ASSERT_TRUE(waitForRows(resources, [&](const QList<QVariantMap> &found) {
        return found.size() == 1 && found[0].value(QStringLiteral("object_id")).toLongLong() == id;
    }));
    ASSERT_TRUE(waitShown(QStringLiteral("invoice.txt")));
    ASSERT_TRUE(clickOn(QStringLiteral("taskCardClose")));
    ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("Complete task")); }));

    // The Files dashboard adds a file of its own, linked to nothing.
    ASSERT_TRUE(clickOn(QStringLiteral("Files")));
    ASSERT_TRUE(clickOn(QStringLiteral("File")));
    ASSERT_TRUE(window_input::answerFileDialog(makeFile(QStringLiteral("manual.txt"))));
    ASSERT_TRUE(waitForRows(resources, [](const QList<QVariantMap> &found) {
        return found.size() == 2 && found[1].value(QStringLiteral("object_id")).isNull();
    }));

    // Esc in the dialog: nothing is added and nothing is said.
    ASSERT_TRUE(clickOn(QStringLiteral("File")));
    ASSERT_TRUE(window_input::cancelFileDialog());
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    testing_support::settle();
    EXPECT_EQ(rows(resources).size(), 2);
    EXPECT_EQ(shown(QStringLiteral("Error")), nullptr);
}

} // namespace
