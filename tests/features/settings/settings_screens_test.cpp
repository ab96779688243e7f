// The settings screens over real settings in a temporary folder.
#include "core/common/localization/localization.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/settings/segmented_switcher.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "core/presentation/widgets/settings/toggle_switcher.h"
#include "features/contacts/contacts_body.h"
#include "features/settings/app_language_screen.h"
#include "features/settings/data_display_options_bloc.h"
#include "features/settings/data_display_options_screen.h"
#include "features/settings/general_settings_bloc.h"
#include "features/settings/general_settings_screen.h"
#include "features/settings/time_picker_popup.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Each test gets its own folder and settings object, so a value stored by one test is not seen by
// the next. What does carry over is the process-wide state that TearDown resets.
class SettingsScreensTest : public ::testing::Test
{
protected:
    // The settings are initialised before a test reads them or builds a screen on them.
    void SetUp() override { await(settings->init()); }
    // The locale, the link opener and the dialog answers outlive the fixture. One opener captures
    // a local list of its test, so it must not stay installed for a later one.
    void TearDown() override
    {
        Localization::setLocale(QStringLiteral("en"));
        LinksHelper::setOpener({});
        MessageDialogTestSeam::clear();
    }

    // Every call shares the fixture's application settings but creates new device settings, so two
    // screens in one test meet in the application settings alone.
    SettingsDependencies services()
    {
        SettingsDependencies s { .appSettings = settings,
                                 .deviceSettings = std::make_shared<TestDeviceSettings>() };
        // What the screen showed while the badge was recounted.
        s.updateIconBadge = [this]() -> QCoro::Task<> {
            // A test that leaves observed null records false here. The captured pointer belongs to
            // the lambda object and not to the coroutine, so code added after a co_await would
            // need that object to be still alive.
            badgeUpdates.append(observed && observed->bloc()->state().showProjectInDailyPlan);
            co_return;
        };
        return s;
    }

    // The folder is declared before the settings because their initialiser takes its path. Members
    // are destroyed in reverse, so the settings go before the folder.
    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    QList<bool> badgeUpdates;
    // Points to a local screen of the test and does not own it. Set it before the first click, or
    // the badge callback cannot look at the screen's state.
    DataDisplayOptionsScreen *observed = nullptr;
};

TEST_F(SettingsScreensTest, DefaultTimesAre8And23AndEveryPickerMoveIsStored)
{
    GeneralSettingsScreen screen(services());
    screen.resize(800, 700);
    screen.show();
    // Two things are awaited: the bloc, which may not exist yet, and the start time, which stays
    // empty until it has been loaded.
    ASSERT_TRUE(waitUntil([&] { return screen.bloc() && screen.bloc()->state().defaultStartTime; }));
    EXPECT_EQ(screen.bloc()->state().defaultStartTime->time(), QTime(8, 0));
    EXPECT_EQ(screen.bloc()->state().defaultEndTime->time(), QTime(23, 0));

    screen.startRow()->tap();
    auto *popup = screen.startRow()->findChild<TimePickerPopup *>();
    ASSERT_TRUE(popup);
    // The three moves follow each other without a pause: 8:00 becomes 8:15, then 8:30, then 9:30.
    // The final value shows that changing the hour keeps the new minutes and that an earlier write
    // does not end up on top of a later one.
    popup->minuteField()->setValue(15);
    popup->minuteField()->setValue(30);
    popup->hourField()->setValue(9);
    popup->close();
    ASSERT_TRUE(waitUntil([&] { return screen.bloc()->state().defaultStartTime->time() == QTime(9, 30); }));
    // Read from the settings as well, since the state alone would not prove that the time was
    // stored.
    EXPECT_EQ(await(settings->value(AppSettingKeys::defaultStartTime)).time(), QTime(9, 30));
}

TEST_F(SettingsScreensTest, EachSwitchStoresItsOwnSetting)
{
    DataDisplayOptionsScreen screen(services());
    observed = &screen;
    screen.resize(800, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
    // The order must match screen.toggles(), because the loop pairs the two lists by index. The
    // entries are functions so that every check reads the setting again instead of comparing a
    // value taken at the start.
    const std::function<QCoro::Task<bool>()> reads[] = {
        [&] { return settings->value(AppSettingKeys::showTaskStartTimes); },
        [&] { return settings->value(AppSettingKeys::showTaskEndTimes); },
        [&] { return settings->value(AppSettingKeys::showProjectInDailyPlan); },
        [&] { return settings->value(AppSettingKeys::showCompletedTasks); },
        [&] { return settings->value(AppSettingKeys::showCompletedProjects); },
        [&] { return settings->value(AppSettingKeys::showProjectNames); },
        [&] { return settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan); },
    };
    ASSERT_EQ(screen.toggles().size(), 7);
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        ToggleSwitcher *toggle = screen.toggles()[index];
        EXPECT_TRUE(toggle->value());
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !toggle->value(); }));
        // All seven are read after each click. With index 2, entries 0 to 2 must be off and 3 to 6
        // still on, so a switch that wrote to another one's key fails at once.
        for (int other = 0; other < 7; ++other)
            EXPECT_EQ(await(reads[other]()), other > index) << other;
    }
    // Once, when the daily plan's projects change, and before the state holder tells of it.
    EXPECT_EQ(badgeUpdates, QList<bool> { true });
}

TEST_F(SettingsScreensTest, AnUnknownFirstDayIsMondayAndARowTapSwitchesIt)
{
    // The value is stored before the screen opens, so the screen has to cope with it while
    // loading.
    await(settings->setValue(AppSettingKeys::firstDayOfWeek, QStringLiteral("tue")));
    DataDisplayOptionsScreen screen(services());
    screen.resize(800, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
    EXPECT_EQ(screen.firstDayRow()->current(), QStringLiteral("mon"));
    // mouseClick aims at the centre by default. A point near the corner makes this a tap on the
    // row itself, which moves the choice from Monday to the other day.
    QTest::mouseClick(screen.firstDayRow(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return screen.firstDayRow()->current() == QStringLiteral("sun"); }));
    EXPECT_EQ(await(settings->value(AppSettingKeys::firstDayOfWeek)), QStringLiteral("sun"));
}

TEST_F(SettingsScreensTest, TheMailButtonOnlyForOtherLanguagesAndItsErrorDialog)
{
    for (const char *locale : { "en", "ru", "de" }) {
        Localization::setLocale(QString::fromLatin1(locale));
        AppLanguageScreen screen(services());
        screen.show();
        // English and Russian get no button and German does, so both outcomes are covered.
        EXPECT_EQ(screen.mailButton() != nullptr, QLatin1String(locale) == QLatin1String("de")) << locale;
        ASSERT_EQ(screen.rows().size(), 9);
        for (SettingsItemField *row : screen.rows()) {
            // The title label has no accessor here, so it is found by its text among the row's
            // labels.
            QLabel *title = nullptr;
            for (QLabel *label : row->findChildren<QLabel *>())
                if (label->text() == row->title())
                    title = label;
            ASSERT_TRUE(title);
            // The current language's title is in the accent colour.
            EXPECT_EQ(title->palette().color(QPalette::WindowText) == QColor(0x66, 0xA1, 0xFF),
                      row->trailing() != nullptr)
                << row->title().toStdString();
            // The mark at the end of a row belongs to the current language alone. The locale is a
            // plain character pointer, and the QByteArray on the other side makes == compare the
            // letters instead of two addresses.
            EXPECT_EQ(row->trailing() != nullptr,
                      row->title() ==
                          QString::fromUtf8(locale == QByteArray("de")       ? "Deutsch"
                                                : locale == QByteArray("ru") ? "Русский"
                                                                             : "English"));
        }
    }
    QStringList opened;
    // Returning false reports that the link could not be opened, which leads to the error dialog.
    // The address is still recorded, so the test can check what would have been opened.
    LinksHelper::setOpener([&](const QUrl &url) {
        opened.append(url.toString());
        return false;
    });
    // The answer is prepared before the click that brings up the dialog. Once it has been used the
    // seam is no longer armed, and the wait below relies on that.
    MessageDialogTestSeam::answerNextWithButton(0);
    // The locale is still German from the last pass of the loop above, which is why this screen
    // has a mail button. Reordering the languages there would break this part.
    AppLanguageScreen screen(services());
    screen.show();
    ASSERT_TRUE(screen.mailButton());
    QTest::mouseClick(screen.mailButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("mailto:"))) << opened.first().toStdString();
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              translate(QStringLiteral("email_client_not_installed")));
}

TEST_F(SettingsScreensTest, ContactsHaveThreeRowsOrFourInRussianAndAnEncodedSubject)
{
    ContactsBody::Dependencies services { [] { return QStringLiteral("2.11.5"); },
                                          [](QString key) -> QString {
                                              return QStringLiteral("https://example.org/") + key;
                                          } };
    // The address callback answers every key here, so the difference between three and four rows
    // comes from the locale.
    for (const auto &[locale, count] : { std::pair { "en", 3 }, std::pair { "ru", 4 } }) {
        Localization::setLocale(QString::fromLatin1(locale));
        ContactsBody body(services);
        EXPECT_EQ(body.rows().size(), count) << locale;
    }
    Localization::setLocale(QStringLiteral("en"));
    ContactsBody body(services);
    // Text and version are joined before encoding, so the whole subject is escaped as one value,
    // with spaces as %20.
    const QString subject =
        QString::fromUtf8(QUrl::toPercentEncoding(translate(QStringLiteral("support_subject")) + "2.11.5"));
    EXPECT_EQ(body.bugReportLink(),
              QStringLiteral("mailto:") + translate(QStringLiteral("support_email")) + "?subject=" + subject);
    EXPECT_TRUE(body.bugReportLink().contains(QLatin1String("%20")) || !subject.contains(QLatin1Char(' ')));
    // Without configured addresses only the bug report is left.
    ContactsBody bare({ [] { return QStringLiteral("2.11.5"); }, [](QString) { return QString(); } });
    // An empty address removes its row. The bug report stays because its mail address comes from
    // the translations and not from the callback.
    EXPECT_EQ(bare.rows().size(), 1);
}

} // namespace
