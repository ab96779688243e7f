/*
 * Shows the three theme modes as painted, tappable pictures and marks the chosen one. A tap or key
 * press goes to choose(), which hands the mode to the settings' setter and sends the matching
 * event to the state holder; the state that comes back moves the mark. The items never mark
 * themselves, so the state stays the single source of what is selected. Their order is shared by
 * the building loop, the listener and items().
 */
#include "features/settings/color_theme_settings_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/settings/color_theme_settings_bloc.h"
#include "features/settings/settings_column.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr QRgb themeAccent = 0xFF66A1FF;

// One choice: a small drawing of the theme in a frame that has the accent colour when chosen,
// and under it a dot and the label.
class ThemeSwitchItem : public QWidget
{
public:
    ThemeSwitchItem(ThemeMode mode, const QString &label, std::function<void()> onTap)
        : m_mode(mode)
        , m_label(label)
        , m_onTap(std::move(onTap))
    {
        // Leaves room for the fixed layout in paintEvent, where the frame ends at 226 and the
        // label at 256.
        setMinimumHeight(260);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 4 pixel pen is centred on the frame's edge, so an inset of 2 keeps its outer half
        // inside the widget.
        const QRectF frame(2, 2, width() - 4, 224);
        // An unselected item gets a transparent pen of the same width, so the picture keeps its
        // place when the mark moves.
        painter.setPen(QPen(m_selected ? QColor::fromRgba(themeAccent) : QColor(Qt::transparent), 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 25, 25);
        const QRectF picture = frame.adjusted(8, 8, -8, -8);
        // Draws a page with four bars standing for lines of text. They start 30 apart, at 20, 50,
        // 80 and 110 below the top, and the last ends at 128, well within the picture's height of
        // 208.
        const auto page = [&](const QRectF &box, bool dark) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dark ? QColor(0x1E, 0x20, 0x21) : QColor(Qt::white));
            painter.drawRoundedRect(box, 18, 18);
            painter.setBrush(dark ? QColor(0x3A, 0x3C, 0x3E) : QColor(0xE4, 0xE6, 0xEA));
            for (int line = 0; line < 4; ++line)
                painter.drawRoundedRect(
                    QRectF(box.left() + 14, box.top() + 20 + line * 30, box.width() - 28, 18), 6, 6);
        };
        // Both pages are drawn over the full picture, each clipped to one half, so the bars run on
        // across the split. In an item 200 wide the picture spans 10 to 190: the light page shows
        // up to 100, the dark one from there.
        if (m_mode == ThemeMode::system) {
            painter.save();
            painter.setClipRect(QRectF(picture.left(), picture.top(), picture.width() / 2, picture.height()));
            page(picture, false);
            painter.setClipRect(
                QRectF(picture.center().x(), picture.top(), picture.width() / 2, picture.height()));
            page(picture, true);
            // Lifts the clip, which would otherwise cut off the dot and the label drawn below the
            // picture.
            painter.restore();
        } else {
            page(picture, m_mode == ThemeMode::dark);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_selected ? QColor::fromRgba(themeAccent) : QColor(Qt::transparent));
        // Sits at height 244, the middle of the label's box, which runs from 232 to 256. The label
        // starts at 18 even when the dot is transparent, so the text does not jump.
        painter.drawEllipse(QPointF(8, 244), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(18, 232, width() - 18, 24), Qt::AlignLeft | Qt::AlignVCenter, m_label);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // The half pixel inset puts the 1 pixel line on pixel centres, which keeps it sharp
            // and inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 25, 25);
        }
    }
    // By default a widget ignores a press and it passes to the parent, which would then get the
    // release too. Accepting it brings the release here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release and only inside the item, so a press can be called off by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Key_Return is the main key and Key_Enter the one on the number pad. Other keys go to the
        // base class, which lets the parent have them.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    ThemeMode m_mode;
    QString m_label;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

} // namespace

ColorThemeSettingsScreen::ColorThemeSettingsScreen(SettingsDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

ColorThemeSettingsScreen::~ColorThemeSettingsScreen()
{
    // Null when the content was never built. Otherwise the state holder is a child of this screen
    // and still exists here, since children are deleted later, in the QObject destructor.
    if (m_bloc)
        m_bloc->close();
}

QWidget *ColorThemeSettingsScreen::buildContent()
{
    m_bloc = new ColorThemeSettingsBloc(m_services.savedThemeMode, this);
    auto *column = new SettingsColumn(580, translate(QStringLiteral("color_theme_desktop")));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The order must match the one in the listener below, which pairs items with modes by index.
    const std::pair<ThemeMode, const char *> modes[] = { { ThemeMode::dark, "dark_theme" },
                                                         { ThemeMode::light, "light_theme" },
                                                         { ThemeMode::system, "system_theme" } };
    for (const auto &[mode, key] : modes) {
        auto *item = new ThemeSwitchItem(mode, translate(QString::fromLatin1(key)),
                                         [this, mode = mode] { choose(mode); });
        m_items.append(item);
        row->addWidget(item, 1);
    }
    column->rows()->addLayout(row);
    m_bloc->listen(this, [this](const ColorThemeSettingsState &state) {
        const ThemeMode order[] = { ThemeMode::dark, ThemeMode::light, ThemeMode::system };
        // The cast holds because only ThemeSwitchItem objects are added to m_items. With the light
        // mode, index 1 alone is selected; while the mode is absent it equals none of the three,
        // so no item is marked.
        for (int index = 0; index < m_items.size(); ++index)
            static_cast<ThemeSwitchItem *>(m_items[index])->setSelected(state.themeMode == order[index]);
    });
    // Asked once the listener is there: an answer that needs no waiting is not missed.
    m_bloc->add(CTSRequestDataEvent {});
    return column;
}

// Needs buildContent to have run, as that is where the state holder is made. Without a setter only
// the mark moves and no mode is applied.
void ColorThemeSettingsScreen::choose(ThemeMode mode)
{
    if (m_services.setThemeMode)
        m_services.setThemeMode(mode);
    switch (mode) {
    case ThemeMode::dark:
        m_bloc->add(CTSDarkThemeEvent {});
        break;
    case ThemeMode::light:
        m_bloc->add(CTSLightThemeEvent {});
        break;
    case ThemeMode::system:
        m_bloc->add(CTSSystemThemeEvent {});
        break;
    }
}
