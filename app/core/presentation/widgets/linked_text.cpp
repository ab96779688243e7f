#include "core/presentation/widgets/linked_text.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/text_links.h"
#include "core/presentation/widgets/ui_style.h"

LinkedText::LinkedText(const std::optional<QString> &text, std::optional<TextStyle> style, bool selectable,
                       QWidget *parent)
    : QLabel(parent)
    , m_text(text.value_or(QString()))
    , m_style(style.value_or(TextStyle { .size = 16 }))
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setOpenExternalLinks(false);
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                    Qt::LinksAccessibleByMouse
                                       : Qt::LinksAccessibleByMouse);
    setFont(m_style.font());
    connect(this, &QLabel::linkActivated, this, [this](const QString &url) { LinkOpener::open(this, url); });
    connect(&ThemeHolder::instance(), &ThemeHolder::themeChanged, this, &LinkedText::render);
    render();
}

void LinkedText::setLinkedText(const std::optional<QString> &text)
{
    m_text = text.value_or(QString());
    render();
}

QStringList LinkedText::linkUrls() const
{
    QStringList urls;
    for (const TextElement &element : splitTextLinks(m_text)) {
        if (element.isLink())
            urls.append(element.url);
    }
    return urls;
}

void LinkedText::render()
{
    QString html;
    for (const TextElement &element : splitTextLinks(m_text)) {
        const QString shown = element.text.toHtmlEscaped();
        if (element.isLink()) {
            html += QStringLiteral("<a href=\"%1\" style=\"color:#66A1FF; text-decoration:underline\">%2</a>")
                        .arg(element.url.toHtmlEscaped(), shown);
        } else {
            html += shown;
        }
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_style.colorOr(ui::appColors().contrastTextColor));
    setPalette(palette);
    setText(QStringLiteral("<span style=\"white-space:pre-wrap\">") + html + QStringLiteral("</span>"));
}
