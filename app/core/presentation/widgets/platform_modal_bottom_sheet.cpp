/*
 * Puts a caller's widget into a rounded box and shows it as a route on the root navigator. The box
 * is the route's content and the built widget fills the box through a layout. OverlayRoute does
 * the dimming, sliding and closing, while SheetRoute supplies the options and the box's resting
 * rectangle, which it works out from the size policy and height wishes the box takes over from the
 * widget.
 */
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"

#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_region.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

namespace {
constexpr int freeMargin = 60;
constexpr int sheetCornerRadius = 24;

// The sheet's box: paints its own rounded fill and keeps the content out of the corners with a
// mask, so a frame costs no off-screen copy of the whole sheet.
class SheetBox : public QWidget
{
protected:
    // The mask also clips child widgets, and it fits one size only, so each resize computes it
    // anew.
    void resizeEvent(QResizeEvent *) override { setMask(roundedRegion(size(), sheetCornerRadius)); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().brush(backgroundRole()));
        painter.drawRoundedRect(rect(), sheetCornerRadius, sheetCornerRadius);
    }
};

class SheetRoute : public OverlayRoute
{
public:
    SheetRoute(const ModalSheetOptions &options)
        : OverlayRoute({ .barrierColor = QColor::fromRgba(0x8A000000),
                         .barrierDismissible = options.dismissByClickOutside,
                         .closeOnEscape = true,
                         .transition = RouteTransition::slideFromBottomEdge,
                         .enterMs = 250,
                         .exitMs = 200,
                         .enterCurve = QEasingCurve::OutCubic,
                         .exitCurve = QEasingCurve::InCubic })
        , m_sheetOptions(options)
    { }

protected:
    QRect contentGeometry() const override
    {
        if (!content())
            return {};
        const int width = std::min(m_sheetOptions.desktopDialogWidth, this->width());
        int height = 0;
        if (m_sheetOptions.desktopDialogHeight) {
            // A fixed height may fill the whole window; the free margin applies only to heights
            // taken from the content.
            height = std::min(*m_sheetOptions.desktopDialogHeight, this->height());
        } else {
            // A 700 px high window leaves 580: content wanting 400 gets 400, content wanting 900
            // gets 580, and vertically expanding content gets 580 whatever it wants. Below 120 px
            // the result is held at 0.
            const int available = std::max(0, this->height() - 2 * freeMargin);
            const int wanted = content()->hasHeightForWidth() ? content()->heightForWidth(width)
                                                              : content()->sizeHint().height();
            const bool expanding = content()->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
            height = expanding ? available : std::min(available, wanted);
        }
        return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

private:
    ModalSheetOptions m_sheetOptions;
};
} // namespace

QCoro::Task<QVariant> showPlatformModalBottomSheet(QWidget *context,
                                                   const std::function<QWidget *(QWidget *)> &builder,
                                                   ModalSheetOptions options)
{
    RootNavigator *navigator = RootNavigator::of(context);
    // The previous dialog is popped before the builder runs and the new route is pushed.
    if (!options.showOnTopOfPreviousDialog && navigator->canPop())
        navigator->pop();

    auto *route = new SheetRoute(options);
    auto *box = new SheetBox;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The box joins the route before the builder runs, so OverlayRoute::of() already finds the
    // route from the builder's context.
    route->setContent(box);
    QWidget *content = builder(box);
    layout->addWidget(content);
    // contentGeometry() sees only the box, so without this copy an expanding widget would be sized
    // by its hint. The builder must return a widget, as it is used here unchecked.
    box->setSizePolicy(content->sizePolicy());
    return navigator->push(route);
}
