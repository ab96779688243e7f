// The file picker and the save dialog as a person uses them: Qt's own dialog, with a path typed
// into its file-name field and Enter, or Esc.
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

// The two helpers start a dialog and return at once with a shared slot for its answer, so a test
// can drive the open dialog and then wait for the slot to fill.
class FileDialogsTest : public ::testing::Test
{
protected:
    // The switch is static and so outlives the fixture object; TearDown turns native dialogs on
    // again for whatever test runs next in the process.
    void SetUp() override { FileDialogs::setNativeDialogsAllowed(false); }
    void TearDown() override { FileDialogs::setNativeDialogsAllowed(true); }

    // The returned path is in the test's own folder. The file is closed when `file` goes out of
    // scope, which also writes out its buffered content.
    QString makeFile(const QString &name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
        return file.fileName();
    }

    // The answer of a dialog that is still open; empty until it answers.
    template<typename T> struct Answer
    {
        // No value means still open, while an empty list or string is an answer of its own, the
        // one a cancelled dialog gives.
        std::optional<T> value;
    };

    std::shared_ptr<Answer<QStringList>> pick(QWidget *context, bool multiple = true)
    {
        auto answer = std::make_shared<Answer<QStringList>>();
        // The lambda captures nothing because its closure is gone at the end of this statement
        // while the coroutine is still suspended. What it needs is passed as parameters, which
        // live in the coroutine frame, and the shared pointer keeps the slot alive even if the
        // test ends early.
        [](QWidget *over, bool many, std::shared_ptr<Answer<QStringList>> into) -> QCoro::Task<> {
            into->value = co_await FileDialogs::pickFiles(over, QString(), QString(), many);
        }(context, multiple, answer);
        return answer;
    }

    std::shared_ptr<Answer<QString>> save(QWidget *context, const QString &suggested)
    {
        auto answer = std::make_shared<Answer<QString>>();
        // The name is taken by value for the same reason: `suggested` is a reference and may be
        // gone before the dialog answers.
        [](QWidget *over, QString name, std::shared_ptr<Answer<QString>> into) -> QCoro::Task<> {
            into->value =
                co_await FileDialogs::saveFile(over, QString(), name, QStringLiteral("PDF (*.pdf)"));
        }(context, suggested, answer);
        return answer;
    }

    testing_support::TempFolder folder;
    TestWindow window;
};

TEST_F(FileDialogsTest, ThePickerAnswersTheFileTypedIntoItsNameFieldAndEscAnswersNothing)
{
    const QString path = makeFile(QStringLiteral("notes.txt"));
    auto picked = pick(window.window());
    auto *dialog = window_input::waitForModal<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), window.window());
    // Window modality blocks the parent window and leaves other windows of the program usable.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(window_input::answerFileDialog(path));
    ASSERT_TRUE(waitUntil([&] { return picked->value.has_value(); }));
    EXPECT_EQ(*picked->value, QStringList { path });
    // The dialog is gone once it answered.
    EXPECT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));

    // This run also asks for a single file, so cancelling is checked outside the multiple choice
    // as well.
    auto cancelled = pick(window.window(), false);
    ASSERT_TRUE(window_input::cancelFileDialog());
    ASSERT_TRUE(waitUntil([&] { return cancelled->value.has_value(); }));
    EXPECT_TRUE(cancelled->value->isEmpty());
    EXPECT_EQ(RootNavigator::of(window.window())->topRoute(), nullptr); // nothing to tell
}

TEST_F(FileDialogsTest, TheSaveDialogAnswersTheTypedPathWithTheSuggestedSuffix)
{
    struct Case
    {
        QString typed;
        QString expected;
    };
    // A name that already ends in .pdf stays as typed, and "plain" becomes "plain.pdf". Neither
    // file exists in the folder, so Qt has no overwriting to ask about.
    for (const Case &c : { Case { QStringLiteral("report.pdf"), QStringLiteral("report.pdf") },
                           Case { QStringLiteral("plain"), QStringLiteral("plain.pdf") } }) {
        SCOPED_TRACE(c.typed.toStdString());
        auto saved = save(window.window(), QStringLiteral("Tasks.pdf"));
        auto *dialog = window_input::waitForModal<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        // The suggestion starts in the home folder, not in the program's working folder.
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absolutePath());
        ASSERT_TRUE(window_input::answerFileDialog(folder.filePath(c.typed)));
        ASSERT_TRUE(waitUntil([&] { return saved->value.has_value(); }));
        EXPECT_EQ(*saved->value, folder.filePath(c.expected));
    }

    auto cancelled = save(window.window(), QStringLiteral("Tasks.pdf"));
    ASSERT_TRUE(window_input::cancelFileDialog());
    ASSERT_TRUE(waitUntil([&] { return cancelled->value.has_value(); }));
    EXPECT_EQ(*cancelled->value, QString());
}

TEST_F(FileDialogsTest, ADialogWhoseWindowGoesAwayAnswersNothing)
{
    // The test owns this window itself, so it can destroy it in the middle of a pick while the
    // fixture's window lives on.
    auto other = std::make_unique<QWidget>();
    other->resize(400, 300);
    other->show();
    auto picked = pick(other.get());
    ASSERT_NE(window_input::waitForModal<QFileDialog>(), nullptr);
    // The dialog is a child of the window and is destroyed with it. The waiting coroutine must
    // still be resumed, with an empty list, or the wait below runs out.
    other.reset();
    ASSERT_TRUE(waitUntil([&] { return picked->value.has_value(); }));
    EXPECT_TRUE(picked->value->isEmpty());
}

TEST_F(FileDialogsTest, AFileThatCannotBeReadIsLeftOutAndTheUserIsTold)
{
    // The dialog itself refuses a missing file; one that went away after the choice is caught here.
    const QString kept = makeFile(QStringLiteral("kept.txt"));
    // These paths take the place of a choice made in a dialog. The first file was just written;
    // the second was never created and so counts as gone.
    FileDialogs::setNextPaths({ kept, folder.filePath(QStringLiteral("gone.txt")) });
    auto picked = pick(window.window());
    RootNavigator *navigator = RootNavigator::of(window.window());
    MessageDialog *message = nullptr;
    // There is no route until the message opens, so both the route and the dialog in it are looked
    // up again at each try.
    ASSERT_TRUE(waitUntil([&] {
        message = navigator->topRoute() ? navigator->topRoute()->findChild<MessageDialog *>() : nullptr;
        return message != nullptr;
    }));
    EXPECT_TRUE(message->message().contains(QStringLiteral("gone.txt"))) << message->message().toStdString();
    // The message has to be closed before the answer is waited for; the readable file is still in
    // it.
    window_input::key(window.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return picked->value.has_value(); }));
    EXPECT_EQ(*picked->value, QStringList { kept });
}

} // namespace
