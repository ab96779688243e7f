/*
 * Shows one caption in a label, with a default text style and padding where the caller gives none.
 * The label holds the only copy of the caption, so reading and changing it go straight there.
 */
#include "features/edit/common/edit_header.h"

#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

EditHeader::EditHeader(const QString &caption, std::optional<TextStyle> style,
                       std::optional<QMargins> padding, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(caption, this))
{
    // A given style replaces the default as a whole, not field by field; one without a colour
    // leaves the label's palette as it is.
    const TextStyle shown =
        style.value_or(TextStyle { .size = 14, .weight = 700, .color = ui::appColors().accentColor });
    m_label->setFont(shown.font());
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A caption that looks like HTML is shown as written.
    m_label->setTextFormat(Qt::PlainText);
    if (shown.color) {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, *shown.color);
        m_label->setPalette(palette);
    }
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
