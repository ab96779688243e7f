// A person's first task: made with a date, a context, a checklist and a file, its time typed again
// later.
#include "journey_fixture.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>

namespace {

using testing_support::waitUntil;

class TaskJourney : public JourneyTest
{ };

TEST_F(TaskJourney, ATaskWithADateAContextAChecklistAndAFileIsStoredAndItsTimeTypedAgain)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(passOnboarding());
    const QString attachment = folder.filePath(QStringLiteral("tile quote.txt"));
    {
        QFile file(attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("12 m² of tiles");
    }

    // Create → Task opens the editor with the focus in the name.
    ASSERT_TRUE(clickOn(QStringLiteral("CreateButton")));
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Task")));
    ASSERT_TRUE(waitShown(QStringLiteral("New task")));
    ASSERT_TRUE(waitForFocusIn(QStringLiteral("Task name")));
    type(QStringLiteral("Buy tiles"));

    // Finish before: tomorrow, from the picker.
    ASSERT_TRUE(clickOn(QStringLiteral("Finish before:")));
    ASSERT_TRUE(clickOn(QStringLiteral("Tomorrow")));
    ASSERT_TRUE(clickOn(QStringLiteral("DONE")));

    // Details: the context Home from the context picker.
    ASSERT_TRUE(clickOn(QStringLiteral("Details")));
    ASSERT_TRUE(clickOn(QStringLiteral("No context")));
    ASSERT_TRUE(clickOn(QStringLiteral("Home")));

    // Checklist: two items, each added with Shift+Enter.
    ASSERT_TRUE(clickOn(QStringLiteral("Checklist")));
    ASSERT_TRUE(clickOn(QStringLiteral("Item name")));
    type(QStringLiteral("Tiles"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("Grout"));
    press(Qt::Key_Return, Qt::ShiftModifier);

    // Files: the file picker, answered by typing the path.
    ASSERT_TRUE(clickOn(QStringLiteral("Files")));
    ASSERT_TRUE(clickOn(QStringLiteral("File")));
    ASSERT_TRUE(window_input::answerFileDialog(attachment));
    ASSERT_TRUE(waitShown(QStringLiteral("tile quote.txt")));

    press(Qt::Key_S, Qt::ControlModifier);
    const QString task = QStringLiteral("SELECT internal_id, end_date FROM Task WHERE title = 'Buy tiles'");
    ASSERT_TRUE(waitForRows(task, [](const QList<QVariantMap> &found) { return found.size() == 1; }));
    const QVariantMap stored = rows(task).first();
    const qint64 id = stored.value(QStringLiteral("internal_id")).toLongLong();
    EXPECT_TRUE(waitForRows(
        QStringLiteral("SELECT c.title FROM Contexts_Tasks l JOIN Context c ON c.internal_id = l.context_id "
                       "WHERE l.task_id = ?"),
        [](const QList<QVariantMap> &found) {
            return found.size() == 1 && found[0].value(QStringLiteral("title")) == QStringLiteral("Home");
        },
        { id }));
    EXPECT_TRUE(waitForRows(QStringLiteral("SELECT title FROM Checklist WHERE parent_id = ? ORDER BY title"),
                            [](const QList<QVariantMap> &found) {
                                return found.size() == 2 &&
                                    found[0].value(QStringLiteral("title")) == QStringLiteral("Grout");
                            },
                            { id }));
    EXPECT_TRUE(waitForRows(
        QStringLiteral(
            "SELECT r.metadata FROM Resources_Objects l JOIN Resource r ON r.internal_id = l.resource_id "
            "WHERE l.object_id = ?"),
        [](const QList<QVariantMap> &found) {
            return found.size() == 1 &&
                found[0].value(QStringLiteral("metadata")).toString().contains(QStringLiteral("tile quote"));
        },
        { id }));

    // Later the same day: tomorrow's list, the task's editor, the time typed digit by digit. The
    // list's one-time hint is closed first.
    closeHintIfShown();
    ASSERT_TRUE(clickOn(QStringLiteral("Tomorrow")));
    closeHintIfShown();
    QWidget *row = waitShown(QStringLiteral("Buy tiles"));
    ASSERT_TRUE(row);
    window_input::click(row);
    QWidget *complete = waitShown(QStringLiteral("Complete task"));
    ASSERT_TRUE(complete);
    QWidget *edit = scrollTo(scrollAreaOf(complete), QStringLiteral("Edit task"));
    ASSERT_TRUE(edit);
    window_input::click(edit);
    ASSERT_TRUE(waitShown(QStringLiteral("Save")));
    ASSERT_TRUE(clickOn(QStringLiteral("Finish before:")));
    ASSERT_TRUE(clickOn(QStringLiteral("Hour")));
    type(QStringLiteral("14"));
    ASSERT_TRUE(clickOn(QStringLiteral("Minute")));
    type(QStringLiteral("30"));
    ASSERT_TRUE(clickOn(QStringLiteral("DONE")));
    press(Qt::Key_S, Qt::ControlModifier);
    const qint64 tomorrowAt1430 =
        QDateTime(QDate::currentDate().addDays(1), QTime(14, 30), Qt::UTC).toSecsSinceEpoch();
    EXPECT_TRUE(waitForRows(task,
                            [&](const QList<QVariantMap> &found) {
                                return found.size() == 1 &&
                                    found[0].value(QStringLiteral("end_date")).toLongLong() == tomorrowAt1430;
                            }))
        << rows(task).value(0).value(QStringLiteral("end_date")).toLongLong() << " " << tomorrowAt1430;

    // The program's own copy of the attachment is kept in its data folder.
    const auto storedCopy = [this] {
        QDirIterator files(QDir(home).filePath(QStringLiteral(".local/share")), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll() == QByteArray("12 m² of tiles"))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(storedCopy));

    // Quit and start again: the task is there with its time, context, checklist and file.
    quit();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(onboarding(), nullptr);
    EXPECT_EQ(rows(task).value(0).value(QStringLiteral("end_date")).toLongLong(), tomorrowAt1430);
    closeHintIfShown(300);
    ASSERT_TRUE(clickOn(QStringLiteral("Tomorrow")));
    closeHintIfShown();
    ASSERT_TRUE(clickOn(QStringLiteral("Buy tiles")));
    EXPECT_TRUE(waitShown(QStringLiteral("tile quote.txt")));
    EXPECT_TRUE(waitShown(QStringLiteral("Grout")));
    EXPECT_TRUE(waitShown(QStringLiteral("Do tomorrow before 14:30")));
}

} // namespace
