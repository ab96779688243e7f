/*
 * Lays out and paints the update offer and connects it to the bloc. Buttons only add events;
 * progress comes back as state, which drives the install button's loading look and closes the
 * dialog once a download ends without a failure flag. The left third is painted by hand, so the
 * layout reserves it through its margin. Colours are set in ThemeHolder callbacks or read while
 * painting, so they follow a theme change.
 */
#include "features/update/app_update_dialog.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_icon_button.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/update/app_auto_update_bloc.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// 750 / 3 = 250 pixels, painted in paintEvent() and kept free by the layout's left margin.
constexpr int pictureWidth = AppUpdateDialog::width / 3;
constexpr int padding = 32;
const QString picturePath = QStringLiteral(":/assets/images/web/your_account_image.jpg");

// A label in `dark` under the dark theme and `light` otherwise.
QLabel *label(const QString &text, qreal size, int weight, QRgb dark, QRgb light)
{
    auto *result = new QLabel(text);
    // The description comes from the update feed; as plain text, any markup in it is shown
    // literally instead of being interpreted by QLabel.
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(true);
    result->setFont(ui::font(size, weight));
    // Captures both colours so that the right one can be picked again after each theme change.
    ThemeHolder::follow(result, [result, dark, light] {
        QPalette palette = result->palette();
        palette.setColor(QPalette::WindowText, ui::themed(result, dark, light));
        result->setPalette(palette);
    });
    return result;
}

// The product's name twice: large and faint behind, smaller and strong in front.
class ProductTitle : public QWidget
{
public:
    ProductTitle()
    {
        setFixedHeight(72);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The suffix is added after translation, so it is the same in every language.
        const QString title = translate(QStringLiteral("quorvel")) + QStringLiteral(" 2");
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor text = ui::themed(this, 0xFFFFFFFF, 0xFF000000);
        QColor faint = text;
        // 8 % opacity; drawn first so that the strong title lies on top of it.
        faint.setAlphaF(0.08);
        painter.setPen(faint);
        painter.setFont(ui::font(64, 800));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.setPen(text);
        painter.setFont(ui::font(30, 700));
        // Moves the left edge 4 pixels in, so the small title starts slightly inside the large
        // one.
        painter.drawText(rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
};

} // namespace

AppUpdateDialog::AppUpdateDialog(AppUpdateData data, AppAutoUpdateBloc *bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    setObjectName(QStringLiteral("AppUpdateDialog"));
    setFixedSize(width, height);
    auto *content = new QVBoxLayout(this);
    // The left margin is 250 + 32 = 282, which leaves 750 - 282 - 16 = 452 pixels for the content.
    // The right margin is just 16 so that the cross can sit near the corner.
    content->setContentsMargins(pictureWidth + padding, 16, 16, padding);
    content->setSpacing(0);

    auto *close = new QVIconButton(UiIcons::close(), QColor(Qt::white), 24, 8, [this] { ignore(); });
    close->tapArea()->setAccessibleName(translate(QStringLiteral("ignore_update")));
    content->addWidget(close, 0, Qt::AlignRight);
    auto *texts = new QVBoxLayout;
    // Adds 16 to the outer margin of 16, so texts, and the buttons below, end a full `padding` of
    // 32 from the edge.
    texts->setContentsMargins(0, 0, padding - 16, 0);
    texts->setSpacing(16);
    texts->addWidget(new ProductTitle);
    texts->addWidget(
        label(translate(QStringLiteral("update_available"), { { QStringLiteral("version"), data.version } }),
              20, 700, 0xFFFFFFFF, 0xFF000000));
    // The stretch gives the description the spare height, which keeps the buttons at the bottom;
    // AlignTop keeps the text under the heading.
    texts->addWidget(label(data.description, 15, 400, 0xFFD9D9D9, 0xFF474747), 1, Qt::AlignTop);
    content->addLayout(texts, 1);

    const QSize buttonSize(280, 56);
    m_install = new RoundedButton(translate(QStringLiteral("install_update")), buttonSize, [this] {
        if (m_bloc)
            m_bloc->add(AAUBDownloadUpdateEvent {});
    });
    // Half of the height of 56, which makes the ends fully round.
    m_install->setCornerRadius(28);
    m_ignore =
        new RoundedButton(translate(QStringLiteral("ignore_update")), buttonSize, [this] { ignore(); });
    m_ignore->setCornerRadius(28);
    m_ignore->setBackgroundColor(QColor(Qt::transparent));
    // Here `close` is the local icon button, not the method; it must be captured because no member
    // keeps it.
    ThemeHolder::follow(this, [this, close] {
        const QColor strong = ui::themed(this, 0xFFFFFFFF, 0xFF000000);
        close->setIconColor(strong);
        m_ignore->setTextStyle(TextStyle { .size = 18, .weight = 700, .color = strong });
    });
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, padding - 16, 0);
    buttons->setSpacing(24);
    buttons->addWidget(m_install, 0, Qt::AlignHCenter);
    buttons->addWidget(m_ignore, 0, Qt::AlignHCenter);
    content->addLayout(buttons);

    if (bloc) {
        // Closing needs a step from downloading to not downloading, so an idle state before any
        // download leaves the dialog open, and so does a failure, after which the user can try
        // again. `this->close()` is written out because the local `close` button hides the method.
        bloc->listen(this, [this](const AppAutoUpdateState &state) {
            m_install->setLoading(state.isDownloading);
            // An install that ended without failure closes the offer.
            if (m_wasDownloading && !state.isDownloading && !state.hasNetworkError &&
                !state.needsManualDownloading)
                this->close();
            // Updated last, since the check above needs the value of the previous state.
            m_wasDownloading = state.isDownloading;
        });
    }
}

// Adds the event before closing and does not wait for the version to be stored.
void AppUpdateDialog::ignore()
{
    if (m_bloc)
        m_bloc->add(AAUBIgnoreUpdateEvent {});
    close();
}

// Hides QWidget::close(): the overlay route that holds the dialog has to be closed, not just this
// widget. Outside a route it does nothing.
void AppUpdateDialog::close()
{
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

void AppUpdateDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect picture(0, 0, pictureWidth, height);
    // The picture reaches the dialog's left edge, so without the clip its square corners would
    // show past the rounded ones.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 24, 24);
    painter.setClipPath(clip);
    const QPixmap image(picturePath);
    if (!image.isNull()) {
        // Scales until the image covers the area, then cuts the middle out. A 1000 x 1000 image
        // becomes 600 x 600 for the 250 x 600 area, and the source rectangle starts at x = (600 -
        // 250) / 2 = 175, y = 0.
        const QPixmap cover =
            image.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap(picture, cover,
                           QRect((cover.width() - picture.width()) / 2,
                                 (cover.height() - picture.height()) / 2, picture.width(), picture.height()));
    } else {
        // Fills the same area when the picture cannot be loaded.
        QLinearGradient gradient(picture.topLeft(), picture.bottomRight());
        gradient.setColorAt(0, QColor(0x66, 0xA1, 0xFF));
        gradient.setColorAt(1, QColor(0x2B, 0x3A, 0x8C));
        painter.fillRect(picture, gradient);
    }
}

QCoro::Task<> showAppUpdateDialog(QWidget *context, AppUpdateData data, AppAutoUpdateBloc *bloc)
{
    // The frame around the dialog gets the same width as the fixed one set in the constructor.
    auto *dialog = new AppUpdateDialog(std::move(data), bloc);
    co_await showAnimatedDialog(context, new RoundedDialog(AppUpdateDialog::width, dialog), true);
}
