/*
 * Stacks two word-wrapped labels of the same pixel size, the title in bold, and sets their text
 * colour through the theme callback.
 */
#include "core/presentation/widgets/settings/settings_hint_section.h"

#include "core/presentation/theme/theme_holder.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

SettingsHintSection::SettingsHintSection(const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *titleLabel = new QLabel(title, this);
    auto *textLabel = new QLabel(text, this);
    QFont bold = titleLabel->font();
    bold.setPixelSize(14);
    bold.setBold(true);
    titleLabel->setFont(bold);
    QFont regular = textLabel->font();
    regular.setPixelSize(14);
    textLabel->setFont(regular);
    // Wrapping lets long text grow downwards instead of widening the section.
    textLabel->setWordWrap(true);
    titleLabel->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    ThemeHolder::follow(this, [this, titleLabel, textLabel] {
        // Only the `WindowText` role is replaced; the rest of each label's palette is kept. The
        // loop gives title and text the same colour, white on dark and a near-black on light.
        for (QLabel *label : { titleLabel, textLabel }) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             (ThemeHolder::of(this).isDark() ? QColor(Qt::white) : QColor(0x1E, 0x20, 0x21)));
            label->setPalette(palette);
        }
    });
}
