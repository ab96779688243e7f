/*
 * Builds a row's action bar, in which the bar's hover flag decides what the buttons show and do.
 * The buttons keep no copy of that flag: they read it from the bar whenever they paint or get a
 * mouse release. setHovered is thus the one switch, storing the flag and then repainting the bar
 * and its buttons. Whether the pointer is over a single button is tracked inside that button.
 * Mouse presses and releases are accepted by the buttons, the star or the bar itself, so they do
 * not travel on to the row.
 */
#include "features/lists/common/d_item_action_bar.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/linked_object_item.h"
#include "features/lists/common/row_palette.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr int glyphSize = 14;
constexpr int boxSize = 22;

void paintGlyph(QWidget *widget, QChar glyph, const QColor &color)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(IconHelper::iconFont(glyphSize));
    painter.setPen(color);
    painter.drawText(widget->rect(), Qt::AlignCenter, QString(glyph));
}

} // namespace

// A glyph button that reacts only while its bar is hovered.
class DItemActionBar::ActionButton : public QWidget
{
public:
    ActionButton(DItemActionBar *bar, QChar glyph, bool highlighted, std::function<void()> action)
        : m_bar(bar)
        , m_glyph(glyph)
        , m_highlighted(highlighted)
        , m_action(std::move(action))
    {
        setFixedSize(boxSize, boxSize);
        setAttribute(Qt::WA_Hover);
    }

    QColor color() const
    {
        // Painting in a transparent colour instead of hiding the widget keeps its box in the
        // layout, so the pill does not change size when hovering starts. A highlighted button
        // falls through to the text colour below.
        if (!m_bar->m_hovered && !m_highlighted)
            return Qt::transparent;
        // The accent needs both flags, so a highlighted button keeps its plain colour while the
        // bar is not hovered.
        if (m_pointerOver && m_bar->m_hovered)
            return QColor::fromRgba(RowPalette::accent);
        return RowPalette::chipText(ui::isDarkMode(this));
    }

protected:
    void enterEvent(QEnterEvent *) override
    {
        m_pointerOver = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_pointerOver = false;
        update();
    }
    // QWidget ignores mouse events by default and Qt then offers them to the parent; accepting the
    // press stops it here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The release must fall inside the button, so dragging off it cancels the click. The hover
        // check keeps a highlighted button inert while the bar is not hovered, although it is
        // visible.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_bar->m_hovered && m_action)
            m_action();
    }
    void paintEvent(QPaintEvent *) override { paintGlyph(this, m_glyph, color()); }

private:
    // Not owned: the layouts place the button below the bar in the widget tree, so the bar
    // outlives it.
    DItemActionBar *m_bar;
    QChar m_glyph;
    bool m_highlighted;
    std::function<void()> m_action;
    bool m_pointerOver = false;
};

// The star: always visible and usable; it flips its own flag at once, before the list reloads.
class DItemActionBar::FavoriteSwitch : public QWidget
{
public:
    FavoriteSwitch(bool favorite, std::function<void()> onFavorite)
        : m_favorite(favorite)
        , m_onFavorite(std::move(onFavorite))
    {
        setFixedSize(boxSize, boxSize);
        setCursor(Qt::PointingHandCursor);
    }

    bool isOn() const { return m_favorite; }

protected:
    void enterEvent(QEnterEvent *) override
    {
        m_pointerOver = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_pointerOver = false;
        update();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // The flag flips before the callback, so isFavoriteOn already gives the new value while
        // the callback runs. It flips even when no callback was given.
        m_favorite = !m_favorite;
        update();
        if (m_onFavorite)
            m_onFavorite();
    }
    void paintEvent(QPaintEvent *) override
    {
        // Pointing at an unset star previews the filled look without touching `m_favorite`.
        const bool filled = m_favorite || m_pointerOver;
        paintGlyph(this, QChar(filled ? char16_t(0xE801) : char16_t(0xE800)),
                   filled ? QColor::fromRgba(RowPalette::favorite)
                          : RowPalette::chipText(ui::isDarkMode(this)));
    }

private:
    bool m_favorite;
    std::function<void()> m_onFavorite;
    bool m_pointerOver = false;
};

// The pill, the buttons and the star are created without a parent; adding them to the layouts
// gives them one and with it an owner.
DItemActionBar::DItemActionBar(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_hovered(fields.isHovered)
    , m_pill(new QWidget)
    , m_favorite(new FavoriteSwitch(fields.isFavorite, fields.onFavorite))
{
    auto *pillLayout = new QHBoxLayout(m_pill);
    pillLayout->setContentsMargins(8, 3, 8, 3);
    pillLayout->setSpacing(6);
    m_pill->setFixedHeight(28);
    m_pill->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The table refers to the callbacks inside `fields`, so it is good only within this
    // constructor; each button stores its own copy. The order of the entries is the order on
    // screen.
    const struct
    {
        Button which;
        char16_t glyph;
        std::function<void()> &action;
        bool highlighted;
    } specs[] = {
        { Button::edit, 0xE83A, fields.onEdit, false },
        { Button::remove, 0xE839, fields.onDelete, false },
        { Button::addContext, 0xE84D, fields.onAddContext, false },
        { Button::memo, 0xE80F, fields.onMemo, fields.hasMemo },
    };
    for (const auto &spec : specs) {
        // An empty function means the action is not offered: its slot in `m_buttons` stays null,
        // which readers of that array have to expect.
        if (!spec.action)
            continue;
        auto *button = new ActionButton(this, QChar(spec.glyph), spec.highlighted, spec.action);
        // The enum value is the index, so a new Button value also needs a larger `m_buttons`.
        m_buttons[int(spec.which)] = button;
        pillLayout->addWidget(button);
    }
    pillLayout->addWidget(m_favorite);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_pill, 0, Qt::AlignTop);
    if (fields.hasResources) {
        LinkedObjectInfo info;
        info.objectType = QVObjectType::resource;
        m_resourcesChip = new LinkedObjectItem(info, false, QColor::fromRgba(RowPalette::accentTint),
                                               fields.onResourcesTap);
        m_resourcesChip->setFixedHeight(28);
        layout->addWidget(m_resourcesChip, 0, Qt::AlignTop);
    }
    // The glyph colours are worked out at paint time, so a theme change needs only a repaint of
    // the children.
    ThemeHolder::follow(this, [this] {
        for (QWidget *child : findChildren<QWidget *>())
            child->update();
    });
}

void DItemActionBar::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
    // The star is left out because its look does not depend on the bar's hover flag.
    for (ActionButton *button : m_buttons) {
        if (button)
            button->update();
    }
}

QWidget *DItemActionBar::button(Button which) const
{
    return m_buttons[int(which)];
}

QColor DItemActionBar::buttonColor(Button which) const
{
    const ActionButton *button = m_buttons[int(which)];
    // An invalid colour stands for a missing button, while a button that is merely invisible gives
    // a valid, transparent one.
    return button ? button->color() : QColor();
}

QWidget *DItemActionBar::favoriteSwitch() const
{
    return m_favorite;
}

bool DItemActionBar::isFavoriteOn() const
{
    return m_favorite->isOn();
}

void DItemActionBar::paintEvent(QPaintEvent *)
{
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(RowPalette::accentTint));
    // The bar paints the tint behind the pill, using the pill's place in the bar's own
    // coordinates. The radius of 16 exceeds half the height of 28, so Qt limits it vertically to
    // 14 and the ends have no straight part.
    painter.drawRoundedRect(QRectF(m_pill->geometry()), 16, 16);
}

// Taps on the bar's background are the bar's: they do nothing and do not reach the row.
void DItemActionBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void DItemActionBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
