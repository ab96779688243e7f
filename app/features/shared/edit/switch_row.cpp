/*
 * Implements a row that flips a boolean when tapped and draws itself from a look function, which
 * maps the value and the theme colours to a title, a glyph and a colour. The two concrete
 * switchers differ only in the look function they pass. A tap changes the value, starts a fade
 * from the old look, shows the new one and then informs the owner.
 */
#include "features/shared/edit/switch_row.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/elided_label.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>

namespace {
constexpr char16_t checkedGlyph = 0xE84A;
constexpr char16_t uncheckedGlyph = 0xE84B;
constexpr char16_t starGlyph = 0xE801;
constexpr char16_t starOutlineGlyph = 0xE800;
constexpr int glyphSize = 24;
} // namespace

SwitchRow::SwitchRow(std::function<Look(bool, const AppColors &)> look, bool initialValue,
                     std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_onChanged(std::move(onChanged))
    , m_value(initialValue)
    , m_content(new QWidget)
    , m_title(new ElidedLabel(QString(), TextStyle { .size = 15, .weight = 500 }))
    , m_icon(new GlyphView(QChar(), glyphSize, Qt::transparent))
{
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_title, 1);
    row->addWidget(m_icon);
    m_area = new TapArea(new EditItemContainer(m_content, true, false));
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    // The guarded pointer turns the tap into a no-op once the row is destroyed.
    m_area->setOnTap([self = QPointer(this)] {
        if (self)
            self->toggle();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Registered last because display() uses the title, icon and area. It reads m_value when it
    // runs, not the initial value, so a row that was toggled keeps its state.
    ThemeHolder::follow(this, [this] { display(m_value); });
}

QString SwitchRow::title() const
{
    return m_title->text();
}

QChar SwitchRow::glyph() const
{
    return m_icon->glyph();
}

QColor SwitchRow::glyphColor() const
{
    return m_icon->color();
}

// The order matters: crossFade() takes a picture of the content, so it must run before display()
// replaces the look, or the new look would fade over itself. The callback comes last and finds the
// row already showing the new value.
void SwitchRow::toggle()
{
    m_value = !m_value;
    crossFade();
    display(m_value);
    if (m_onChanged)
        m_onChanged(m_value);
}

void SwitchRow::display(bool value)
{
    const Look look = m_look(value, ui::appColors(this));
    m_title->setText(look.title);
    m_icon->setGlyph(look.glyph);
    m_icon->setColor(look.color);
    // The title changes with the value, so the accessible name has to follow it each time.
    m_area->setAccessibleName(look.title);
}

void SwitchRow::crossFade()
{
    // The old content, as it was drawn, fades out over the new one.
    if (!m_content->isVisible())
        return;
    // The label is a child of the content but not part of its layout, so it lies over the title
    // and icon without moving them and needs its geometry set by hand.
    auto *old = new QLabel(m_content);
    old->setPixmap(m_content->grab());
    old->setGeometry(m_content->rect());
    // Lets a tap during the fade reach the row underneath.
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *effect = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(effect);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    old->show();
    auto *fade = new QPropertyAnimation(effect, "opacity", old);
    fade->setDuration(crossFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The effect and the animation are children of the label and go with it. The deletion is
    // deferred because the animation is still emitting this signal.
    connect(fade, &QPropertyAnimation::finished, old, &QObject::deleteLater);
    fade->start();
}

// The titles are captured by value, since the look function is stored and called long after the
// constructor's references have ended. They stay fixed for the life of the row.
StatusSwitcher::StatusSwitcher(const QString &trueTitle, const QString &falseTitle, bool initialValue,
                               std::function<void(bool)> onChanged, QWidget *parent)
    : SwitchRow(
          [trueTitle, falseTitle](bool value, const AppColors &colors) {
              return value ? Look { trueTitle, QChar(uncheckedGlyph), colors.accentColor }
                           : Look { falseTitle, QChar(checkedGlyph), editstyle::inactiveColor() };
          },
          initialValue, std::move(onChanged), parent)
{ }

FavoriteSwitcher::FavoriteSwitcher(bool initialValue, std::function<void(bool)> onChanged, QWidget *parent)
    : SwitchRow(
          [](bool value, const AppColors &) {
              // The title names what a tap will do, while the glyph shows the present state: true
              // pairs "remove_from_fav_title" with starGlyph. The text is translated again on each
              // display.
              return value ? Look { translate(QStringLiteral("remove_from_fav_title")), QChar(starGlyph),
                                    editstyle::favoriteColor() }
                           : Look { translate(QStringLiteral("add_to_fav_title")), QChar(starOutlineGlyph),
                                    editstyle::inactiveColor() };
          },
          initialValue, std::move(onChanged), parent)
{ }
