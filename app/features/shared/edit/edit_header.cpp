/*
 * Shows a caption in a label whose colour has three sources: with no style it follows the theme's
 * accent colour, with a coloured style it keeps that colour, and with a colourless style it stays
 * on the palette's own text colour. The label is the only store of the caption, so reading and
 * setting it go straight there.
 */
#include "features/shared/edit/edit_header.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

EditHeader::EditHeader(const QString &caption, std::optional<TextStyle> style,
                       std::optional<QMargins> padding, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(caption, this))
{
    m_label->setFont(style.value_or(TextStyle { .size = 14, .weight = 700 }).font());
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Keeps a caption that contains markup characters from being rendered as rich text.
    m_label->setTextFormat(Qt::PlainText);
    const auto setColor = [label = m_label](const QColor &color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    };
    if (!style)
        ThemeHolder::follow(this, [this, setColor] { setColor(ui::appColors(this).accentColor); });
    else if (style->color)
        setColor(*style->color);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding.value_or(defaultPadding()));
    layout->addWidget(m_label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString EditHeader::caption() const
{
    return m_label->text();
}

void EditHeader::setCaption(const QString &caption)
{
    m_label->setText(caption);
}
