#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// A content whose visible box has a fixed size, with optional room around it.
class Box : public QWidget
{
public:
    explicit Box(QMargins outer = {})
        : m_outer(outer)
    {
        setAlignedDialogOuterMargins(this, outer);
    }
    QSize sizeHint() const override { return QSize(200, 120).grownBy(m_outer); }

private:
    QMargins m_outer;
};

struct PlacementCase
{
    const char *name;
    QRect anchor; // in the 1000 x 700 window
    Qt::Alignment follower;
    Qt::Alignment target;
    QRect expected; // the visible box
    QMargins outer = {};
};

class AlignedDialogTest : public ::testing::TestWithParam<PlacementCase>
{ };

TEST_P(AlignedDialogTest, PlacesTheContentByTheAnchorInsideTheWindow)
{
    const PlacementCase &c = GetParam();
    TestWindow window;
    auto *anchor = new QPushButton(window.window());
    anchor->setGeometry(c.anchor);
    anchor->show();
    Box *box = nullptr;
    auto dialog = showAlignedDialog(
        [&box, &c](OverlayRoute *) {
            box = new Box(c.outer);
            return box;
        },
        anchor, c.follower, c.target);
    QCoreApplication::processEvents();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QRect(box->mapTo(window.window(), QPoint(0, 0)), box->size()).marginsRemoved(c.outer),
              c.expected)
        << c.name;
    RootNavigator::of(anchor)->pop();
    testing_support::await(std::move(dialog));
}

constexpr Qt::Alignment topCentre = Qt::AlignTop | Qt::AlignHCenter;
constexpr Qt::Alignment bottomCentre = Qt::AlignBottom | Qt::AlignHCenter;

INSTANTIATE_TEST_SUITE_P(
    Cases, AlignedDialogTest,
    ::testing::Values(
        // Top centre on bottom centre.
        PlacementCase { "below", QRect(400, 100, 100, 30), topCentre, bottomCentre,
                        QRect(350, 130, 200, 120) },
        // No room below: above the anchor, bottom centre on its top centre.
        PlacementCase { "above", QRect(400, 640, 100, 30), topCentre, bottomCentre,
                        QRect(350, 520, 200, 120) },
        // Near the right edge: moved inwards to the window margin.
        PlacementCase { "right edge", QRect(940, 100, 50, 30), topCentre, bottomCentre,
                        QRect(792, 130, 200, 120) },
        // Other alignments: top left on top right.
        PlacementCase { "beside", QRect(100, 100, 50, 30), Qt::AlignTop | Qt::AlignLeft,
                        Qt::AlignTop | Qt::AlignRight, QRect(150, 100, 200, 120) },
        // Room for a shadow lies around the placed box, past the window margin.
        PlacementCase { "below with room", QRect(400, 100, 100, 30), topCentre, bottomCentre,
                        QRect(350, 130, 200, 120), QMargins(20, 16, 20, 24) },
        PlacementCase { "right edge with room", QRect(940, 100, 50, 30), topCentre, bottomCentre,
                        QRect(792, 130, 200, 120), QMargins(20, 16, 20, 24) }),
    [](const ::testing::TestParamInfo<PlacementCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(AlignedDialogCloseTest, CompletesWithTheValueItIsClosedWithAndNothingOnEscape)
{
    TestWindow window;
    auto *anchor = window.add(new QPushButton(QStringLiteral("anchor")));
    anchor->setFocus();
    OverlayRoute *shown = nullptr;
    auto chosen = showAlignedDialog(
        [&shown](OverlayRoute *route) {
            shown = route;
            return new Box;
        },
        anchor);
    ASSERT_NE(shown, nullptr);
    shown->close(42);
    EXPECT_EQ(testing_support::await(std::move(chosen)), QVariant(42));

    // A click in the room kept around the box closes it as a click beside it does; one in the box
    // does not.
    Box *roomy = nullptr;
    auto besideBox = showAlignedDialog(
        [&roomy](OverlayRoute *) {
            roomy = new Box(QMargins(20, 16, 20, 24));
            return roomy;
        },
        anchor);
    QCoreApplication::processEvents();
    ASSERT_NE(roomy, nullptr);
    QPointer<OverlayRoute> roomyRoute = OverlayRoute::of(roomy);
    // The route receives what its content leaves.
    const auto releaseAt = [&](QPoint inBox) {
        const QPointF at = roomy->geometry().topLeft() + inBox;
        QMouseEvent release(QEvent::MouseButtonRelease, at, roomyRoute->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(roomyRoute, &release);
    };
    releaseAt(QPoint(100, 16 + 60));
    EXPECT_FALSE(roomyRoute->isClosing());
    releaseAt(QPoint(10, 16 + 60));
    EXPECT_TRUE(!roomyRoute || roomyRoute->isClosing());
    EXPECT_FALSE(testing_support::await(std::move(besideBox)).isValid());

    auto dismissed = showAlignedDialog([](OverlayRoute *) { return new Box; }, anchor);
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(testing_support::await(std::move(dismissed)).isValid());
    EXPECT_TRUE(testing_support::settle([anchor] { return anchor->hasFocus(); }));
}

} // namespace
