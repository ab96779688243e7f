/*
 * Turns a text into plain and link elements in three passes: web addresses, e-mail addresses, then
 * any other scheme. Each pass searches only what the earlier ones left plain, so an address once
 * found is not split again. The passes share applyPattern(), which walks the text, and differ in
 * their pattern and in how a match becomes elements. The shown texts do not always add up to the
 * input, since web and mail links can lose their scheme.
 */
#include "core/presentation/widgets/text_links.h"

#include <QtCore/QRegularExpression>

#include <functional>

namespace {
using Linkifier = std::function<QList<TextElement>(const QString &)>;

// Each pattern must start with ^, capture the plain text before the address as group 1 and a
// non-empty address as group 2. An empty group 2 would leave `rest` unshortened and the loop would
// not end.
QList<TextElement> applyPattern(const QString &text, const QRegularExpression &pattern,
                                const std::function<QList<TextElement>(const QString &match)> &makeLink)
{
    QList<TextElement> result;
    QString rest = text;
    while (!rest.isEmpty()) {
        const auto match = pattern.match(rest);
        if (!match.hasMatch()) {
            result.append({ rest, {} });
            break;
        }
        if (!match.captured(1).isEmpty())
            result.append({ match.captured(1), {} });
        const QList<TextElement> link = makeLink(match.captured(2));
        for (const TextElement &element : link) {
            if (!element.isLink() && !result.isEmpty() && !result.last().isLink())
                result.last().text += element.text;
            else
                result.append(element);
        }
        // Cuts off everything up to the end of the address, so that ^ in the pattern matches again
        // at the start of what is left.
        rest = rest.mid(match.capturedEnd(2));
    }
    return result;
}

QList<TextElement> webLinks(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*?)((?:https?://|www\\.)[^\\s/$.?#].[^\\s]*)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    return applyPattern(text, pattern, [](const QString &found) {
        QString address = found;
        QString trailing;
        if (address.endsWith(QLatin1Char('.'))) {
            address.chop(1);
            trailing = QStringLiteral(".");
        }
        QString url = address;
        if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            url.prepend(QStringLiteral("http://"));
        QString shown = address;
        static const QRegularExpression scheme(QStringLiteral("^https?://"),
                                               QRegularExpression::CaseInsensitiveOption);
        shown.remove(scheme);
        QList<TextElement> elements { { shown, url } };
        if (!trailing.isEmpty())
            elements.append({ trailing, {} });
        return elements;
    });
}

QList<TextElement> emailLinks(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(.*?)((?:mailto:)?[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
                       "(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return applyPattern(text, pattern, [](const QString &found) {
        QString address = found;
        if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            address = address.mid(7);
        return QList<TextElement> { { address, QStringLiteral("mailto:") + address } };
    });
}

QList<TextElement> customLinks(const QString &text)
{
    // Group 2 is the whole address; group 3, nested in it, is just the scheme and is not read.
    static const QRegularExpression pattern(QStringLiteral("^(.*?)(([a-zA-Z][a-zA-Z0-9+.-]*://)\\S*)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    return applyPattern(text, pattern, [](const QString &found) {
        return QList<TextElement> { { found, found } };
    });
}

QList<TextElement> runOnPlain(const QList<TextElement> &elements, const Linkifier &linkifier)
{
    QList<TextElement> result;
    for (const TextElement &element : elements) {
        if (element.isLink())
            result.append(element);
        else
            result.append(linkifier(element.text));
    }
    return result;
}
} // namespace

QList<TextElement> splitTextLinks(const QString &text)
{
    if (text.isEmpty())
        return {};
    QList<TextElement> elements { { text, {} } };
    elements = runOnPlain(elements, webLinks);
    elements = runOnPlain(elements, emailLinks);
    elements = runOnPlain(elements, customLinks);
    return elements;
}
