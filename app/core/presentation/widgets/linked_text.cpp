/*
 * Shows plain text in a rich-text label, with the links that linkify() finds turned into anchors.
 * The raw text in m_text is the source: render() builds the markup from it, while linkUrls() and
 * shownText() run linkify() over it again. A clicked anchor goes to LinkOpener instead of being
 * opened by the label.
 */
#include "core/presentation/widgets/linked_text.h"

#include "core/domain/util/linkifier.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/ui_style.h"

namespace {
// The shown text of a link: web addresses without "http://" or "https://", e-mail addresses
// without "mailto:".
QString humanised(const LinkifyElement &element)
{
    // Plain comparisons: a memo may hold tens of thousands of addresses.
    QString text = element.text;
    if (element.kind == LinkifyElement::Kind::url) {
        if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            text = text.mid(7);
        else if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            text = text.mid(8);
    } else if (element.kind == LinkifyElement::Kind::email && text.startsWith(QLatin1String("mailto:")))
        text = text.mid(7);
    return text;
}
} // namespace

LinkedText::LinkedText(const std::optional<QString> &text, std::optional<TextStyle> style, bool selectable,
                       QWidget *parent)
    : QLabel(parent)
    , m_text(text.value_or(QString()))
    , m_style(style.value_or(TextStyle { .size = 16 }))
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With this on, QLabel would open the address itself and skip the question LinkOpener asks for
    // unusual schemes.
    setOpenExternalLinks(false);
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                    Qt::LinksAccessibleByMouse
                                       : Qt::LinksAccessibleByMouse);
    setFont(m_style.font());
    connect(this, &QLabel::linkActivated, this, [this](const QString &url) { LinkOpener::open(this, url); });
    ThemeHolder::follow(this, [this] { render(); });
}

void LinkedText::setLinkedText(const std::optional<QString> &text)
{
    m_text = text.value_or(QString());
    render();
}

QStringList LinkedText::linkUrls() const
{
    QStringList urls;
    for (const LinkifyElement &element : linkify(m_text)) {
        if (element.isLink())
            urls.append(element.url);
    }
    return urls;
}

QString LinkedText::shownText() const
{
    QString shown;
    for (const LinkifyElement &element : linkify(m_text))
        shown += element.isLink() ? humanised(element) : element.text;
    return shown;
}

QString LinkedText::shownElementText(const LinkifyElement &element)
{
    return element.isLink() ? humanised(element) : element.text;
}

int LinkedText::heightForWidth(int width) const
{
    // The lambda names the base class method, since a plain call would come back here without end.
    // The cache compares text and font itself, so render() has nothing to reset.
    return m_heights.height(*this, width, [this](int at) { return QLabel::heightForWidth(at); });
}

void LinkedText::render()
{
    QString html;
    for (const LinkifyElement &element : linkify(m_text)) {
        // Escaped before it enters the markup, so a typed <b> shows as those three characters.
        const QString shown = (element.isLink() ? humanised(element) : element.text).toHtmlEscaped();
        if (element.isLink()) {
            html += QStringLiteral("<a href=\"%1\" style=\"color:#66A1FF; text-decoration:underline\">%2</a>")
                        .arg(element.url.toHtmlEscaped(), shown);
        } else {
            html += shown;
        }
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_style.colorOr(ui::appColors(this).contrastTextColor));
    setPalette(palette);
    // HTML would collapse runs of spaces and line feeds; pre-wrap keeps them and still wraps long
    // lines.
    setText(QStringLiteral("<span style=\"white-space:pre-wrap\">") + html + QStringLiteral("</span>"));
}
