// Renders every shared component in the light and the dark theme into one picture for people to
// look at (build/screenshots/widgets_gallery.png).
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/add_resource_button.h"
#include "core/presentation/widgets/app_screen.h"
#include "core/presentation/widgets/circle.h"
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/linked_text.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/markdown_viewer.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/qv_icon_button.h"
#include "core/presentation/widgets/qv_indicator_button.h"
#include "core/presentation/widgets/qv_popup_menu_button.h"
#include "core/presentation/widgets/qv_tooltip.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/rounded_popup.h"
#include "core/presentation/widgets/s_row.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"
#include "support/test_support.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

// An attachment's file: the shown name, the stored name and the path on this device.
PlatformFileData fileData(QString name, QString stored, std::optional<QString> path)
{
    return PlatformFileData { .fileName = std::move(name),
                              .originalFileName = std::move(stored),
                              .path = std::move(path) };
}

// Ordinary markup is mixed with awkward input: an opening 【 without its closing partner, list
// numbers that jump from 1 to 7 and a formula between dollar signs. A raw string keeps the line
// breaks, on which the table, the lists and the fenced code depend.
const char *galleryMarkdown = R"(### Release notes
The sync now keeps **attachments** and `timers` in step [1] and handles conflicts【see [2].

| Kind | Count |
|---|---|
| Tasks | 42 |
| Projects | 7 |

- [x] Import contacts
- [ ] Review the inbox
1. Plan the week
7. Ship it, with $E = mc^2$

```cpp
// Count the open tasks
int openTasks(const QList<Task> &tasks) {
    return std::count_if(tasks.begin(), tasks.end(), isOpen);
}
```
)";

// The grey is fixed and not taken from the theme, so captions look alike in both halves of the
// picture.
QWidget *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(12, 600));
    // name() gives the colour as #rrggbb without its alpha, here #8e8e93, which a style sheet
    // accepts.
    label->setStyleSheet(QStringLiteral("color: %1").arg(QColor::fromRgba(0xFF8E8E93).name()));
    return label;
}

// Children keep their own width at the left edge, and the column is no taller than they need.
QWidget *column(const QList<QWidget *> &children, int spacing = 12)
{
    return new SColumn(children,
                       { .crossAxisAlignment = CrossAxisAlignment::start,
                         .mainAxisSize = MainAxisSize::min,
                         .spacing = spacing });
}

// The dialog as it is seen: over the dimmed page.
class DimmedBackdrop : public QWidget
{
public:
    // The layout makes the dialog a child of the backdrop, which then owns it. The margins leave a
    // dimmed rim of 24 pixels around it.
    explicit DimmedBackdrop(QWidget *dialog)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(dialog);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Black with alpha 0x80, 128 of 255, lets about half of the page's colour through, so the
        // rim looks different in the two themes.
        painter.setBrush(QColor::fromRgba(0x80000000));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// One page with the shared components in four columns. The tooltip's controller comes from outside
// so that the caller can open the tooltip once the page is on screen.
class GalleryScreen : public DesktopRoundedAppScreen
{
public:
    GalleryScreen(QString imagePath, QVTooltipController *tooltip)
        : m_imagePath(std::move(imagePath))
        , m_tooltip(tooltip)
    { }

protected:
    // This cannot run from the base class constructor, where a virtual call would not reach the
    // override. The colours are looked up through `this` while building, so the theme has to be
    // carried to the screen before the content is built.
    QWidget *buildContent() override
    {
        // The widgets below are created without a parent; adding them to a layout under this page
        // hands them over, and they are deleted with it.
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 16);
        layout->setSpacing(0);
        layout->addWidget(new ListHeader(QStringLiteral("Product launch"), UiIcons::imageOutlined(), true,
                                         new QVPopupMenuButton([](QWidget *) {})));
        layout->addWidget(new ListSectionHeader(QStringLiteral("Completed · 3")));

        auto *grid = new QHBoxLayout;
        grid->setContentsMargins(24, 16, 24, 0);
        grid->setSpacing(32);
        // The stretch of 1 gives the columns the height that the two headers leave over.
        layout->addLayout(grid, 1);

        // Buttons and indicators.
        auto *loading = new RoundedButton(QStringLiteral("Saving"), QSize(180, 38));
        // The loading and the disabled state are set by hand because no action runs here that
        // would lead to them.
        loading->setLoading(true);
        auto *disabled = new RoundedButton(QStringLiteral("Disabled"), QSize(180, 38));
        disabled->setButtonEnabled(false);
        // The four states are an upload without progress, the idle default, and two progresses
        // shown as text; 0.256 reads as 25 because the percentage is cut, not rounded.
        QList<QWidget *> clouds {
            new CloudIndicator(24, { .progress = std::nullopt, .upload = true }),
            new CloudIndicator(24, {}),
            new CloudIndicator(24, { .progress = 0.256, .showProgress = true }),
            new CloudIndicator(24, { .progress = 0.8, .showProgress = true }),
        };
        // The tooltip wraps its button and listens to the shared controller, so it can be opened
        // without a pointer hovering over it.
        auto *tooltipAnchor = new QVTooltip(
            new RoundedButton(QStringLiteral("Show hint"), QSize(180, 38)), QStringLiteral("Fast actions"),
            QStringLiteral("Swipe a row to complete, skip or favourite it without opening it."),
            QStringLiteral("https://example.org/help"), m_tooltip, [](bool) {});
        // With a stretch of 0 and top alignment the column keeps its own size; the spare width
        // goes to the markdown column, the one with a stretch of 1.
        grid->addWidget(
            column(
                { caption(QStringLiteral("BUTTONS")),
                  new RoundedButton(QStringLiteral("Create task"), QSize(180, 38)), disabled, loading,
                  new QVFilledButton(
                      QStringLiteral("Later"), QSize(180, 40), ui::themed(this, 0xFF1E2021, 0xFFF5F5F5), 24,
                      TextStyle {
                          .size = 14, .weight = 600, .color = ui::appColors(this).contrastTextColor }),
                  new QVIndicatorButton(
                      { QStringLiteral("report.pdf"), false }, QStringLiteral("Download"), QSize(217, 56),
                      ui::appColors(this).panelBackgroundColor, 16,
                      TextStyle { .size = 15, .weight = 600, .color = ui::appColors(this).contrastTextColor },
                      [] {}),
                  new SRow({ new AddResourceButton(UiIcons::imageOutlined(), [](QWidget *) {}),
                             new QVIconButton(
                                 UiIcons::close(), ui::appColors(this).contrastTextColor, 20, 10, [] {},
                                 BoxDecoration { ui::appColors(this).panelBackgroundColor, 20 }) },
                           { .mainAxisSize = MainAxisSize::min, .spacing = 12 }),
                  caption(QStringLiteral("CLOUD")),
                  new SRow(clouds, { .mainAxisSize = MainAxisSize::min, .spacing = 14 }),
                  caption(QStringLiteral("SHAPES")),
                  new SRow({ new Circle(ui::appColors(this).accentColor, { .diameter = 28 }),
                             new Circle(QColor::fromRgba(0xFFFFAB40), { .diameter = 28 }),
                             new Circle(QColor::fromRgba(0xFF1DE9B6),
                                        { .diameter = 28, .border = CircleBorder { Qt::white, 2 } }) },
                           { .mainAxisSize = MainAxisSize::min, .spacing = 8 }),
                  new HDivider, caption(QStringLiteral("TOOLTIP")), tooltipAnchor }),
            0, Qt::AlignTop);

        // Menus, popups, images, text.
        QList<PopupMenuItemData> entries {
            PopupMenuItemData(UiIcons::done(), QStringLiteral("Complete"), [] {}),
            PopupMenuItemData(
                UiIcons::paste(), QStringLiteral("Paste"), [] {}, false),
            PopupMenuDividerData(),
            PopupMenuItemData(UiIcons::close(), QStringLiteral("Delete"), [] {}),
        };
        auto *menu = new ContextMenuView(entries);
        // The menu stands in a column here instead of floating, so its size is pinned to what it
        // asks for and the layout cannot stretch it.
        menu->setFixedSize(menu->sizeHint());
        auto *popupBody = new QLabel(QStringLiteral("A floating picker"));
        popupBody->setAlignment(Qt::AlignCenter);
        popupBody->setFont(ui::font(14, 600));
        // This tile has a file and a remove action, so it shows the photo with a remove button.
        // The next one has neither a path nor a remove action and shows the plain placeholder.
        auto *image = new PlatformImage(
            fileData(QStringLiteral("photo.png"), QStringLiteral("photo.png"), m_imagePath), [] {}, [] {});
        image->setBoxSize(120, 120);
        auto *placeholder = new PlatformImage(
            fileData(QStringLiteral("missing.png"), QStringLiteral("missing.png"), std::nullopt), [] {});
        placeholder->setBoxSize(120, 120);
        auto *linked = new LinkedText(QStringLiteral("Write to team@example.org or open www.example.org."));
        // The fixed width makes the text wrap inside the column instead of widening it.
        linked->setFixedWidth(300);
        grid->addWidget(
            column({ caption(QStringLiteral("CONTEXT MENU")), menu, caption(QStringLiteral("POPUP")),
                     new RoundedPopup(260, 70, popupBody), caption(QStringLiteral("IMAGES")),
                     new SRow({ image, placeholder }, { .mainAxisSize = MainAxisSize::min, .spacing = 12 }),
                     caption(QStringLiteral("LINKED TEXT")), linked }),
            0, Qt::AlignTop);

        // Dialog and markdown.
        auto *dialog = new RoundedDialog(
            350,
            new MessageDialog(QStringLiteral("Network error"),
                              QStringLiteral("Check the connection and try again."),
                              { MDButtonInfo { QStringLiteral("Try again"), true, {} },
                                MDButtonInfo { QStringLiteral("Cancel"), false, {} } },
                              { .iconName = QStringLiteral("assets/images/popup/error.svg") }));
        // The text holds characters outside ASCII, such as 【, which take several bytes, so it must
        // be decoded as UTF-8 to come out as written.
        auto *markdown =
            new MarkdownViewer(QString::fromUtf8(galleryMarkdown), [](QWidget *, const QString &) {});
        markdown->setFixedWidth(420);
        grid->addWidget(column({ caption(QStringLiteral("MESSAGE DIALOG")), new DimmedBackdrop(dialog) }), 0,
                        Qt::AlignTop);
        grid->addWidget(column({ caption(QStringLiteral("MARKDOWN")), markdown }), 1, Qt::AlignTop);
        return page;
    }

private:
    QString m_imagePath;
    // Not owned: the controller must live longer than the screen.
    QVTooltipController *m_tooltip;
};

// Builds the page anew for the given theme, so nothing is carried over from the other rendering.
QImage renderGallery(const AppTheme &theme, const QString &imagePath)
{
    // The order of declaration matters: the screen is declared last and so destroyed first, while
    // the theme holder and the tooltip controller it uses still exist.
    ThemeHolder holder;
    holder.setTheme(theme);
    QVTooltipController tooltip;
    GalleryScreen screen(imagePath, &tooltip);
    holder.carry(&screen);
    // Both renderings use this fixed size, since the caller stacks the two pictures as equals in
    // width.
    screen.resize(1560, 900);
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The tooltip is opened after the window is exposed, when its anchor already has a place on
    // the screen.
    tooltip.show();
    QTest::qWait(450); // entry animations, the loading indicator, the thumbnail
    // The image is measured in device pixels and carries the ratio: on a display with ratio 2 the
    // 1560 x 900 page becomes 3120 x 1800.
    QImage image = screen.grab().toImage();
    tooltip.hide();
    return image;
}

TEST(GalleryTest, RendersEveryComponentInBothThemes)
{
    // The folder must outlast both renderings, because the image tile reads the photo from disk.
    testing_support::TempFolder folder;
    const QString imagePath = folder.filePath(QStringLiteral("photo.png"));
    {
        // The photo is declared before its painter, so the painter is destroyed first; a painter
        // must not outlive the image it paints on.
        QImage photo(240, 240, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, 240);
        sky.setColorAt(0, QColor(0x5B, 0x8D, 0xEF));
        sky.setColorAt(1, QColor(0xF7, 0xB2, 0x6A));
        painter.fillRect(photo.rect(), sky);
        painter.setBrush(QColor(0x2E, 0x4A, 0x3A));
        painter.setPen(Qt::NoPen);
        // The outline starts and ends in the two bottom corners, so the hills fill the picture
        // down to its lower edge.
        painter.drawPolygon(QPolygon(
            { QPoint(0, 240), QPoint(90, 120), QPoint(160, 200), QPoint(240, 110), QPoint(240, 240) }));
        painter.setBrush(QColor(0xFF, 0xE9, 0x9C));
        painter.drawEllipse(QPoint(170, 60), 24, 24);
        ASSERT_TRUE(photo.save(imagePath));
    }

    const QImage light = renderGallery(AppThemes::light(), imagePath);
    const QImage dark = renderGallery(AppThemes::dark(), imagePath);

    // Width and heights are device pixels here, two pages of 900 giving 1800 at ratio 1. The
    // format has alpha for the transparent fill.
    QImage gallery(light.width(), light.height() + dark.height(), QImage::Format_ARGB32);
    // With the same ratio as its parts the gallery is painted in logical units, and the parts keep
    // their size.
    gallery.setDevicePixelRatio(light.devicePixelRatio());
    // A new QImage has undefined content, so it is cleared before the parts are drawn.
    gallery.fill(Qt::transparent);
    {
        // The block ends the painter before the gallery is saved.
        QPainter painter(&gallery);
        painter.drawImage(QPoint(0, 0), light);
        // The offset is in logical units, so the height in device pixels is divided by the ratio:
        // at ratio 2, 1800 / 2 = 900. Undivided, the dark half would start at 1800, just below the
        // picture's edge.
        painter.drawImage(QPoint(0, light.height() / light.devicePixelRatio()), dark);
    }
    const QString path = testing_support::screenshotFolder() + QStringLiteral("/widgets_gallery.png");
    ASSERT_TRUE(gallery.save(path));
    // The two halves differ: the themes reach the components.
    EXPECT_NE(light.pixelColor(4, 400), dark.pixelColor(4, 400));
}

} // namespace
