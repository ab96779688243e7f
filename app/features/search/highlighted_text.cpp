/*
 * Cuts a text into plain and hit spans and turns them into the rich text of a label. The
 * constructor sets font and colour as the base style, then shows the output of html(), which wraps
 * what spans() returns. Both are static and depend on their arguments alone.
 */
#include "features/search/highlighted_text.h"

HighlightedText::HighlightedText(const QString &text, const QString &searchText, int pixelSize,
                                 QFont::Weight weight, QColor color, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
    QFont base = font();
    base.setPixelSize(pixelSize);
    base.setWeight(weight);
    setFont(base);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    setText(html(text, searchText));
}

QList<HighlightedText::Span> HighlightedText::spans(const QString &text, const QString &searchText)
{
    QList<Span> result;
    // Without this exit an empty search text would match at every position with length 0, and the
    // loop below would never advance.
    if (searchText.isEmpty()) {
        result.append({ text, false });
        return result;
    }
    // "Banana" searched for "an" gives "B", "an" (hit), "an" (hit), "a".
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype hit = text.indexOf(searchText, from, Qt::CaseInsensitive);
        if (hit < 0)
            break;
        if (hit > from)
            result.append({ text.mid(from, hit - from), false });
        result.append({ text.mid(hit, searchText.size()), true });
        from = hit + searchText.size();
    }
    if (from < text.size())
        result.append({ text.mid(from), false });
    return result;
}

QString HighlightedText::html(const QString &text, const QString &searchText)
{
    const QString hitStyle = QStringLiteral("<span style=\"font-weight:700; color:%1\">")
                                 .arg(QColor::fromRgba(highlightColor).name());
    QString result = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (const Span &span : spans(text, searchText)) {
        // Escaping comes after the split, so searching "amp" cannot hit inside the "&amp;" made
        // from a "&".
        const QString escaped = span.text.toHtmlEscaped();
        result += span.highlighted ? hitStyle + escaped + QStringLiteral("</span>") : escaped;
    }
    result += QStringLiteral("</span>");
    return result;
}
