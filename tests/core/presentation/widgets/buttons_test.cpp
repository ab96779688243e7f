/*
 * Checks how three kinds of button turn their state into what they draw and whether a click
 * counts. The buttons are added to a TestWindow, driven by setters or simulated mouse events, and
 * read back through accessors such as the background alpha, the title opacity and the indicator's
 * overlay. Fades run over time, so their end is awaited, while colours are read straight after a
 * change. For the indicator button the state comes from a fake transfer source: its mapping is
 * tested as a table first, then through a button that has to hear an announcement.
 */
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/qv_indicator_button.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/widget_environment.h"
#include "support/fake_cloud_transfers.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

// Loading must block clicks as well as swap the title for the indicator. The same click is sent
// during and after loading, so the counter going from 0 to 1 shows that presses are ignored, not
// queued.
TEST(RoundedButtonTest, LoadingShowsTheIndicatorIgnoresPressesAndFadesTheTitleBack)
{
    TestWindow window;
    int presses = 0;
    auto *button =
        window.add(new RoundedButton(QStringLiteral("Save"), QSize(200, 40), [&presses] { ++presses; }));
    button->setLoading(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(button->reacts());
    ASSERT_TRUE(waitUntil([&] { return button->titleOpacity() == 0.0; }, 3000));
    EXPECT_TRUE(button->findChild<LoadingIndicator *>()->isVisible());

    button->setLoading(false);
    // This has to be read before events are processed again. The title has just reached 0.0, so a
    // value below 0.5 proves that the fade starts from there; after a wait it could already be
    // 1.0.
    EXPECT_LT(button->titleOpacity(), 0.5); // fading in, not switched
    EXPECT_TRUE(waitUntil([&] { return button->titleOpacity() == 1.0; }, 3000));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

TEST(RoundedButtonTest, BackgroundAndTitleFollowTheState)
{
    // Declared before the window so that it is destroyed after it: the window's widgets can use
    // the holder until they are gone.
    ThemeHolder holder;
    holder.setTheme(AppThemes::dark());
    TestWindow window;
    holder.carry(window.window());
    int presses = 0;
    auto *button =
        window.add(new RoundedButton(QStringLiteral("Go"), QSize(200, 40), [&presses] { ++presses; }));
    // The value is read as alpha, red, green, blue, so the accent is fully opaque and the alphas
    // below are measured against 255.
    const QColor accent = QColor::fromRgba(0xFF66A1FF);
    EXPECT_EQ(button->currentBackground(), accent);

    QTest::mousePress(button, Qt::LeftButton);
    // 230 is 90% of 255 rounded up (229.5), and the 128 of the disabled state is half of it
    // (127.5).
    EXPECT_EQ(button->currentBackground().alpha(), 230);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    button->setButtonEnabled(false);
    EXPECT_EQ(button->currentBackground().alpha(), 128);
    EXPECT_EQ(button->titleColor().alpha(), 128);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    auto *transparent = window.add(new RoundedButton(QStringLiteral("Cancel"), QSize(200, 40), [] {}));
    // A pressed button gets alpha 230 above. With a fully transparent colour the press must leave
    // alpha 0, or the button would flash a background it doesn't have at rest.
    transparent->setBackgroundColor(QColor(Qt::transparent));
    QTest::mousePress(transparent, Qt::LeftButton);
    EXPECT_EQ(transparent->currentBackground().alpha(), 0);
    QTest::mouseRelease(transparent, Qt::LeftButton);
}

// Both states are set at once to show which one wins: the disabled look applies and the loading
// indicator stays hidden, although loading was never switched off.
TEST(QVFilledButtonTest, DisabledIsHalfTransparentEvenWhileLoading)
{
    TestWindow window;
    auto *button = window.add(new QVFilledButton(QStringLiteral("Later"), QSize(120, 40), QColor(Qt::red), 24,
                                                 TextStyle { .size = 14, .weight = 600 }));
    button->setLoading(true);
    button->setButtonEnabled(false);
    EXPECT_EQ(button->currentBackground().alpha(), 128);
    EXPECT_FALSE(button->findChild<LoadingIndicator *>()->isVisible());
}

class IndicatorButtonTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so transfers set in one test don't reach the
    // next. It is a shared pointer because the window's environment is given it too.
    std::shared_ptr<FakeCloudTransfers> transfers = std::make_shared<FakeCloudTransfers>();
};

TEST_F(IndicatorButtonTest, IndicatorFollowsTheTransferOfItsFile)
{
    using Overlay = CloudIndicator::Overlay;
    // One row is a file "a.pdf" that is present or not, plus the transfers going on. An upload
    // names its file, so a row can also describe the upload of a different one.
    struct Case
    {
        const char *name;
        bool present;
        std::optional<double> download;
        std::optional<std::pair<QString, double>> upload;
        Overlay overlay;
        QString text;
    };
    const Case cases[] = {
        { "missing, idle", false, std::nullopt, std::nullopt, Overlay::downArrow, QString() },
        { "present, idle", true, std::nullopt, std::nullopt, Overlay::upArrow, QString() },
        { "missing, downloading", false, 0.42, std::nullopt, Overlay::percentage, QStringLiteral("42") },
        { "present, uploading", true, std::nullopt, std::pair { QStringLiteral("a.pdf"), 0.5 },
          Overlay::percentage, QStringLiteral("50") },
        { "present, another file uploading", true, std::nullopt, std::pair { QStringLiteral("b.pdf"), 0.5 },
          Overlay::upArrow, QString() },
    };
    for (const Case &c : cases) {
        // The fake is shared by the rows. Without clearing, the 0.42 of the downloading row would
        // still be there for the uploading rows after it; the upload needs no clearing because it
        // is overwritten each time.
        transfers->downloads.clear();
        if (c.download)
            transfers->downloads.insert(QStringLiteral("a.pdf"), *c.download);
        transfers->upload = c.upload;
        const auto state =
            QVIndicatorButton::indicatorState({ QStringLiteral("a.pdf"), c.present }, transfers.get());
        CloudIndicator indicator(22, state);
        EXPECT_EQ(indicator.overlay(), c.overlay) << c.name;
        // Fractions are shown as whole percentages, 0.42 as "42". Rows that expect an arrow have
        // no text to compare.
        if (!c.text.isEmpty())
            EXPECT_EQ(indicator.percentageText(), c.text) << c.name;
    }
}

TEST_F(IndicatorButtonTest, ButtonRedrawsItsIndicatorWhenTransfersChange)
{
    // The window carries the transfers; the button follows them once it is shown there.
    TestWindow window;
    WidgetEnvironment::carry(window.window(), { .transfers = transfers });
    auto *button =
        window.add(new QVIndicatorButton({ QStringLiteral("a.pdf"), false }, QStringLiteral("Open"),
                                         QSize(217, 56), QColor(Qt::gray), 16, TextStyle {}, [] {}));
    // The file is not present and nothing is transferring, which is the "missing, idle" row of the
    // table above.
    EXPECT_EQ(button->indicator()->overlay(), CloudIndicator::Overlay::downArrow);
    transfers->downloads.insert(QStringLiteral("a.pdf"), 0.3);
    // Inserting into the map tells nobody. The announcement is what makes the button read the
    // transfers again and go from the arrow to 30 percent.
    transfers->announce();
    EXPECT_EQ(button->indicator()->overlay(), CloudIndicator::Overlay::percentage);
    EXPECT_EQ(button->indicator()->percentageText(), QStringLiteral("30"));
}

} // namespace
