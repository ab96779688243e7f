/*
 * Opens an error dialog with a long message in a large and in a small window and checks that its
 * scroll bar shows only in the small one. Each pass finds the dialog in the top route of the
 * window's RootNavigator, waits before measuring it, and pops the route at the end.
 */
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

namespace {

// A title that wraps to two lines and a long message: the card takes the height they need and
// scrolls only when the window is too low for it.
TEST(MessageDialogTest, ScrollsOnlyWhenTheWindowIsTooLowForItsText)
{
    for (const auto &[windowSize, scrolls] :
         { std::pair { QSize(1400, 900), false }, { QSize(700, 300), true } }) {
        TestWindow window(windowSize);
        auto shown = showErrorDialog(
            window.window(),
            QStringLiteral("The database file cannot be written, so it was opened read-only: changes cannot "
                           "be saved until you may write the file and its folder. The file: "
                           "/home/someone/.local/share/Quorvel 2/quorvel_2.db"),
            QStringLiteral("Read-only database"),
            { MDButtonInfo { QStringLiteral("OK, thanks"), true, [] {} } });
        RootNavigator *navigator = RootNavigator::of(window.window());
        MessageDialog *dialog = nullptr;
        // The route or its dialog may not be there yet after the call, so the lookup repeats until
        // a visible dialog turns up; the last result stays in dialog for the checks below.
        ASSERT_TRUE(waitUntil([&] {
            dialog = navigator->topRoute() ? navigator->topRoute()->findChild<MessageDialog *>() : nullptr;
            return dialog != nullptr && dialog->isVisible();
        }));
        QTest::qWait(300);
        auto *scroll = dialog->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), scrolls) << windowSize.height();
        EXPECT_LE(dialog->height(), windowSize.height());
        if (!scrolls) {
            const QList<MDButton *> buttons = dialog->findChildren<MDButton *>();
            ASSERT_FALSE(buttons.isEmpty());
            // mapTo turns the button's corner into dialog coordinates, so the check below shows
            // that the last button lies wholly inside the card and is not cut off at its edge.
            const QRect button(buttons.last()->mapTo(dialog, QPoint(0, 0)), buttons.last()->size());
            EXPECT_TRUE(dialog->rect().contains(button)) << button.bottom() << " " << dialog->height();
        }
        navigator->pop();
    }
}

} // namespace
