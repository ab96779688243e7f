// The two announcements after a start: when they are due, and what declining them does.
#include "core/common/clock.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/presentation/widgets/rounded_button.h"
#include "features/team_work/team_work_dialog.h"
#include "features/team_work/team_work_manager.h"
#include "features/telegram_bot/telegram_bot_manager.h"
#include "support/test_support.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The clock holds whole seconds.
const QDateTime kNow(QDate(2025, 6, 10), QTime(12, 0, 0));

// Runs the real managers on settings in a temporary folder and on a fixed clock. Their dialogs are
// replaced by recorders, so a test counts what would have been shown and can run a button's action
// itself.
class AnnouncementsTest : public ::testing::Test
{
protected:
    // The clock is fixed before anything is stored, so recorded times can be compared exactly. The
    // onboarding flag is switched off because it is on in a fresh folder and would hold back both
    // announcements.
    void SetUp() override
    {
        Clock::setFixed(kNow);
        await(settings->init());
        await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
    }
    // The fixed time is shared by the whole process, so it would otherwise leak into the tests
    // that follow.
    void TearDown() override { Clock::reset(); }

    // The settings are fetched through the fixture at each use, so a test may replace them before
    // it calls this. The link is copied into its function. In calls such as bot().init() the
    // manager is a temporary that lives only until the statement ends.
    TelegramBotManager bot(QString link = QStringLiteral("https://bot.example.org/start"))
    {
        return TelegramBotManager(
            { [this] { return settings; }, [link] { return link; }, recorder(botDialogs), {} });
    }
    TeamWorkManager teamWork(bool ru)
    {
        return TeamWorkManager({ [this] { return settings; },
                                 [] { return QStringLiteral("https://example.org/team"); },
                                 [ru] { return ru; },
                                 recorder(teamDialogs),
                                 {} });
    }

    // The list is captured by reference and has to outlive the manager's delayed call, which the
    // fixture's members do. The coroutine appends before it could ever suspend, so it doesn't need
    // the captured reference later.
    std::function<QCoro::Task<>(QList<MDButtonInfo>)> recorder(QList<QList<MDButtonInfo>> &shown)
    {
        return [&shown](QList<MDButtonInfo> buttons) -> QCoro::Task<> {
            shown.append(buttons);
            co_return;
        };
    }

    // Waits long enough for a dialog that is due (the bot's comes after one second).
    static void settle()
    {
        // The condition never holds, so waitUntil uses up its whole time. The extra 200 ms leave
        // room for a timer that fires late.
        waitUntil([] { return false; }, TelegramBotManager::showDelayMs + 200);
    }

    // Has to be declared before the settings, whose initializer already uses its path.
    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    // One entry for each dialog shown, holding the buttons it was given.
    QList<QList<MDButtonInfo>> botDialogs;
    QList<QList<MDButtonInfo>> teamDialogs;
};

TEST_F(AnnouncementsTest, WhileTheOnboardingIsPendingOnlyTheTimeIsStored)
{
    await(settings->setValue(AppSettingKeys::lastTelegramBotTime, kNow.addDays(-5)));
    // The setting only stores off; a fresh folder has it on.
    testing_support::TempFolder fresh;
    // From here on both managers work on the fresh folder, where the onboarding flag was never
    // written.
    settings = std::make_shared<SpAppSettings>(fresh.path());
    await(settings->init());
    await(bot().init());
    await(teamWork(true).init());
    settle();
    EXPECT_EQ(await(settings->value(AppSettingKeys::lastTelegramBotTime)), kNow);
    EXPECT_EQ(await(settings->value(AppSettingKeys::lastTeamWorkBannerTime)), kNow);
    EXPECT_TRUE(botDialogs.isEmpty());
    EXPECT_TRUE(teamDialogs.isEmpty());

    // The end of the onboarding keeps a stored time and fills a missing one.
    Clock::setFixed(kNow.addSecs(60));
    // A minute has passed, so an overwritten time would show as kNow plus 60 seconds.
    await(bot().recordTimeIfEmpty());
    EXPECT_EQ(await(settings->value(AppSettingKeys::lastTelegramBotTime)), kNow);
}

TEST_F(AnnouncementsTest, DueStrictlyMoreThan24HoursAfterTheLastTime)
{
    // The limit itself isn't due: exactly intervalMs ago shows nothing, and one millisecond more
    // shows both dialogs.
    const struct
    {
        qint64 agoMs;
        bool due;
    } cases[] = { { TelegramBotManager::intervalMs, false }, { TelegramBotManager::intervalMs + 1, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.agoMs);
        botDialogs.clear();
        teamDialogs.clear();
        const QDateTime last = kNow.addMSecs(-c.agoMs);
        await(settings->setValue(AppSettingKeys::lastTelegramBotTime, last));
        await(settings->setValue(AppSettingKeys::lastTeamWorkBannerTime, last));
        await(bot().init());
        await(teamWork(true).init());
        settle();
        EXPECT_EQ(botDialogs.size(), c.due ? 1 : 0);
        EXPECT_EQ(teamDialogs.size(), c.due ? 1 : 0);
        // Showing an announcement moves its stored time to now. If it isn't due the old time has
        // to stay, or each start would push the next one further away.
        EXPECT_EQ(await(settings->value(AppSettingKeys::lastTelegramBotTime)), c.due ? kNow : last);
    }
}

TEST_F(AnnouncementsTest, DontShowAgainIsForGoodAndOnlyForItsAnnouncement)
{
    await(bot().init());
    settle();
    // Nothing was stored for the bot, so it is due at once. The counts are asserted because the
    // lines below read the first dialog and its buttons.
    ASSERT_EQ(botDialogs.size(), 1);
    ASSERT_EQ(botDialogs.first().size(), 2);
    EXPECT_TRUE(botDialogs.first().first().isPrimary);
    botDialogs.first().last().action(); // "dont_show_again"
    // The action returns nothing that could be awaited, so the test polls the setting until the
    // write has arrived.
    EXPECT_TRUE(waitUntil([&] { return !await(settings->value(AppSettingKeys::needsShowTelegramBot)); }));

    // Thirty days are far beyond the interval, so only the stored refusal can keep the bot's
    // dialog away.
    Clock::setFixed(kNow.addDays(30));
    await(bot().init());
    await(teamWork(true).init());
    settle();
    EXPECT_EQ(botDialogs.size(), 1);
    EXPECT_EQ(teamDialogs.size(), 1);
    EXPECT_TRUE(await(settings->value(AppSettingKeys::needsShowTeamWorkBanner)));
}

// The date is tested only if an earlier time is stored, and midnight at the start of the deadline
// day still counts as before it. One second later is too late.
TEST_F(AnnouncementsTest, TeamWorkOnlyInRussianAndBeforeTheDeadlineDay)
{
    const QDateTime deadline(TeamWorkManager::deadlineDate, QTime(0, 0));
    const struct
    {
        const char *name;
        bool ru;
        std::optional<QDateTime> last;
        QDateTime now;
        bool shown;
    } cases[] = {
        { "russian, before the deadline", true, kNow.addDays(-2), kNow, true },
        { "other language", false, kNow.addDays(-2), kNow, false },
        { "the deadline day has begun", true, deadline.addDays(-2), deadline.addSecs(1), false },
        { "the deadline day's first second", true, deadline.addDays(-2), deadline, true },
        { "nothing stored: the date is not tested", true, std::nullopt, deadline.addDays(400), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the case without a stored time doesn't find one left by
        // the case before it.
        testing_support::TempFolder caseFolder;
        settings = std::make_shared<SpAppSettings>(caseFolder.path());
        await(settings->init());
        await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
        if (c.last)
            await(settings->setValue(AppSettingKeys::lastTeamWorkBannerTime, *c.last));
        Clock::setFixed(c.now);
        teamDialogs.clear();
        await(teamWork(c.ru).init());
        waitUntil([] { return false; }, TeamWorkManager::showDelayMs + 100);
        EXPECT_EQ(teamDialogs.size(), c.shown ? 1 : 0);
        // Another language also stores the time, although nothing is shown. The case after the
        // deadline is left out of this check.
        if (c.shown || !c.ru)
            EXPECT_EQ(await(settings->value(AppSettingKeys::lastTeamWorkBannerTime)), c.now);
    }
}

TEST_F(AnnouncementsTest, WithoutABotAddressThereIsNoInvitation)
{
    await(bot(QString()).init());
    settle();
    EXPECT_TRUE(botDialogs.isEmpty());
}

TEST(TeamWorkDialogTest, EnterActsAsTheDefaultButtonEscapeClosesWithoutAnAction)
{
    // Shared by both blocks, so the second one also sees "more" from the first.
    QStringList ran;
    const auto dialog = [&ran] {
        return std::make_unique<TeamWorkDialog>(
            QString(),
            QList<MDButtonInfo> { { QStringLiteral("More"), true, [&ran] { ran.append("more"); } },
                                  { QStringLiteral("Never"), false, [&ran] { ran.append("never"); } } });
    };
    {
        auto shown = dialog();
        shown->show();
        ASSERT_EQ(shown->buttons().size(), 2);
        EXPECT_EQ(shown->buttons()[0]->size(), TeamWorkDialog::buttonSize);
        // On a platform that doesn't activate the window no widget has the focus at all, and that
        // is accepted too.
        EXPECT_TRUE(
            waitUntil([&] { return shown->buttons()[0]->hasFocus() || !QApplication::focusWidget(); }));
        QSignalSpy closing(shown.get(), &TeamWorkDialog::closeRequested);
        // The key goes to the dialog and not to the button, so the dialog itself has to pass it on
        // to the primary one.
        QTest::keyClick(shown.get(), Qt::Key_Return);
        EXPECT_EQ(ran, QStringList { "more" });
        EXPECT_EQ(closing.size(), 1);
    }
    {
        auto shown = dialog();
        shown->show();
        QSignalSpy closing(shown.get(), &TeamWorkDialog::closeRequested);
        QTest::keyClick(shown.get(), Qt::Key_Escape);
        EXPECT_EQ(closing.size(), 1);
        // Escape only asked for closing and nobody here answers the signal, so the dialog can
        // still be clicked. The list below shows that Escape ran no action, and the click adds the
        // second close request.
        QTest::mouseClick(shown->buttons()[1], Qt::LeftButton);
        EXPECT_EQ(ran, (QStringList { "more", "never" }));
        EXPECT_EQ(closing.size(), 2);
    }
}

} // namespace
