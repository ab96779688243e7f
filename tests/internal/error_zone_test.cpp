// Uncaught errors: reported, and the ends of the process the application chooses.
#include "core/common/localization/localization.h"
#include "core/data/sql/sql_types.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/bloc/bloc.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "internal/app_main.h"
#include "support/test_support.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The fixture swaps the zone's two outputs, the reporter and the database dialog, for recorders,
// so that a test can compare what arrived there. The first two tests send errors through the zone,
// directly or from a failing task, and read the recorders. The last one calls AppMain's dialogs
// instead and reads the code with which the event loop ends.
class ErrorZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppMain::installErrorZone(); // its handling of the state holders' errors
        // A report is kept as "error|where", such as "no file|std::runtime_error", so that one
        // comparison covers the text and the type.
        AppErrorZone::setReporter([this](QString error, QString where) -> QCoro::Task<> {
            reports.append(error + QLatin1Char('|') + where);
            co_return;
        });
        AppErrorZone::setDatabaseErrorDialog([this](std::exception_ptr) { ++dialogs; });
    }
    // The hooks are static and two of them capture this fixture, so they must be emptied before it
    // is destroyed. The shown flag goes back to false because the first test counts on starting
    // without it.
    void TearDown() override
    {
        AppErrorZone::setReporter({});
        AppErrorZone::setDatabaseErrorDialog({});
        AppErrorZone::setApplicationShown(false);
        BlocBase::setUncaughtErrorHandler({});
        MessageDialogTestSeam::clear();
    }

    QStringList reports;
    int dialogs = 0;
};

TEST_F(ErrorZoneTest, EveryErrorIsReportedAndADatabaseErrorOnScreenAlsoShowsTheDialog)
{
    const auto sqlError =
        std::make_exception_ptr(SqlException(11, QStringLiteral("database disk image is malformed")));
    await(AppErrorZone::handle(sqlError));
    EXPECT_EQ(dialogs, 0); // the start-up handles its own failures
    AppErrorZone::setApplicationShown(true);
    await(AppErrorZone::handle(sqlError));
    EXPECT_EQ(dialogs, 1);
    // The application still counts as shown here, so the unchanged count comes from the kind of
    // error.
    await(AppErrorZone::handle(std::make_exception_ptr(std::runtime_error("no file"))));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(reports,
              QStringList({ "database disk image is malformed|SqlException",
                            "database disk image is malformed|SqlException", "no file|std::runtime_error" }));
}

TEST_F(ErrorZoneTest, ErrorsOfStateHoldersAndDetachedTasksReachTheZone)
{
    struct Failing
    { };
    class FailingBloc : public Bloc<Failing, int>
    {
    public:
        FailingBloc()
            : Bloc(0)
        { }

    protected:
        QCoro::Task<> onEvent(Failing) override
        {
            // The co_return after the throw makes this function a coroutine. The exception
            // therefore ends up in the returned task and does not fly straight to the caller.
            throw std::runtime_error("handler failed");
            co_return;
        }
    };
    FailingBloc bloc;
    bloc.add(Failing {});
    AppErrorZone::runDetached([]() -> QCoro::Task<> {
        throw std::logic_error("task failed");
        co_return;
    }());
    // The two errors may arrive in either order, so the test waits for the count and then looks
    // for both texts.
    EXPECT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    EXPECT_TRUE(reports.contains("handler failed|std::runtime_error"));
    EXPECT_TRUE(reports.contains("task failed|std::logic_error"));
}

TEST_F(ErrorZoneTest, TheFailureDialogsEndTheProcessWithTheirCodes)
{
    QWidget window;
    window.show();
    // A start-up that failed: a plain message, then the end with 1.
    QTimer::singleShot(0, &window, [&] {
        // This runs from a zero timer, once exec() below has started, because ending a loop that
        // is not running has no effect. The call has to return with the box open, as the box is
        // looked up and clicked right after it.
        AppMain::showStartupFailure(&window);
        auto *box = window.findChild<QMessageBox *>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), translate("unknown_error_description"));
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    EXPECT_EQ(QApplication::exec(), 1);

    // A damaged database while the application runs: its error dialog, then the end with 0.
    const auto damaged =
        std::make_exception_ptr(SqlException(11, QStringLiteral("database disk image is malformed")));
    // The answer has to be armed before the dialog appears. Button 0 is the close button, as the
    // last expectation shows.
    MessageDialogTestSeam::answerNextWithButton(0);
    QTimer::singleShot(0, &window, [&] { AppMain::showDatabaseError(&window, damaged); });
    EXPECT_EQ(QApplication::exec(), 0);
    const auto dialog = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, translate("error_title"));
    EXPECT_EQ(dialog->message, AppMain::databaseFailureMessage(damaged));
    EXPECT_EQ(dialog->buttons.first().title, translate("close"));
}

} // namespace
