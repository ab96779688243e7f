/*
 * Builds a single centred label and keeps its text colour and the widget's background in step with
 * the theme through one ThemeHolder callback.
 */
#include "features/trash_bin/trash_bin_placeholder.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TrashBinPlaceholder::TrashBinPlaceholder(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    auto *label = new QLabel(translate(QStringLiteral("trash_is_empty")));
    label->setObjectName(QStringLiteral("TrashBinPlaceholderText"));
    label->setAlignment(Qt::AlignCenter);
    // As the title of the other lists' empty states.
    QFont font = label->font();
    font.setPixelSize(18);
    font.setWeight(QFont::ExtraBold);
    label->setFont(font);
    column->addWidget(label, 1);
    // The light theme sets the placeholder off in white; the dark one shows the page behind it.
    ThemeHolder::follow(this, [this, label] {
        // Starts from the label's own palette so that only the text colour changes.
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText,
                      ThemeHolder::of(this).isDark() ? QColor::fromRgba(0xFFEEEEEE)
                                                     : QColor::fromRgba(0xFF070707));
        label->setPalette(text);
        // Undoes what a light pass left behind: without the reset, the white Window colour would
        // stay set on this widget after a switch to dark.
        if (ThemeHolder::of(this).isDark()) {
            setAutoFillBackground(false);
            setPalette(QPalette());
            return;
        }
        // A plain child widget does not paint its Window colour unless auto-fill is on.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
    });
}
