/*
 * Wraps a title and an icon glyph in a `TapArea` that fills the whole widget, and recolours both
 * labels through the theme callback.
 */
#include "core/presentation/widgets/settings/settings_action_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

SettingsActionItem::SettingsActionItem(const QString &title, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *titleLabel = new QLabel(title, row);
    QFont font = titleLabel->font();
    font.setPixelSize(16);
    titleLabel->setFont(font);
    auto *icon = new QLabel(QString(QChar(0xE834)), row);
    icon->setFont(IconHelper::iconFont(24));
    // The stretch gives the title all spare width, which pushes the icon to the right edge.
    layout->addWidget(titleLabel, 1);
    layout->addWidget(icon);
    auto *tapArea = new TapArea(row, this);
    // Makes the whole rectangle react, including the margins and the gap between the labels.
    tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    // `TapArea` runs the action after a short delay, even if the row is gone by then, so it must
    // not rely on the row being alive.
    tapArea->setOnTap(std::move(onTap));
    tapArea->setMouseCursor(Qt::ArrowCursor);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tapArea);
    ThemeHolder::follow(this, [this, titleLabel, icon] {
        for (QLabel *label : { titleLabel, icon }) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             (ThemeHolder::of(this).isDark() ? QColor(Qt::white) : QColor(0x1E, 0x20, 0x21)));
            label->setPalette(palette);
        }
    });
}
