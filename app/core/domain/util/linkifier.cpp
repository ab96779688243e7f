#include "core/domain/util/linkifier.h"

#include <QtCore/QRegularExpression>

namespace {

// Splits every plain-text element at the matches of `pattern`; `makeLink` turns a match into a
// link element (or nullopt to leave the match as text).
template<typename MakeLink>
LinkifyElements splitAtMatches(const LinkifyElements &elements, const QRegularExpression &pattern,
                               MakeLink makeLink)
{
    LinkifyElements result;
    for (const LinkifyElement &element : elements) {
        if (element.isLink()) {
            result.append(element);
            continue;
        }
        qsizetype position = 0;
        QRegularExpressionMatchIterator it = pattern.globalMatch(element.text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            std::optional<LinkifyElement> link = makeLink(match);
            if (!link)
                continue;
            const qsizetype start = match.capturedStart(0);
            const qsizetype end = start + link->text.size();
            if (start > position)
                result.append(LinkifyElement::plain(element.text.mid(position, start - position)));
            result.append(*link);
            position = end;
        }
        if (position < element.text.size())
            result.append(LinkifyElement::plain(element.text.mid(position)));
    }
    return result;
}

// Characters that end a sentence rather than an address.
QString trimTrailingPunctuation(QString address)
{
    while (!address.isEmpty() && QStringLiteral(".,;:!?'\")]}").contains(address.back())) {
        if (address.back() == QLatin1Char(')') &&
            address.count(QLatin1Char('(')) >= address.count(QLatin1Char(')')))
            break;
        address.chop(1);
    }
    return address;
}

} // namespace

QString LinkifyElement::toString() const
{
    if (kind == Kind::customUrl)
        return QStringLiteral("CustomUrlElement: '") + url + QStringLiteral("' (") + text + QLatin1Char(')');
    return text;
}

LinkifyElements UrlLinkifier::parse(const LinkifyElements &elements) const
{
    static const QRegularExpression pattern(QStringLiteral(R"((?:https?://|www\.)[^\s<>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return splitAtMatches(
        elements, pattern, [](const QRegularExpressionMatch &match) -> std::optional<LinkifyElement> {
            const QString address = trimTrailingPunctuation(match.captured(0));
            if (address.size() <= 4)
                return std::nullopt;
            const bool hasScheme = address.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
            return LinkifyElement { LinkifyElement::Kind::url,
                                    address,
                                    hasScheme ? address : QStringLiteral("https://") + address,
                                    {} };
        });
}

LinkifyElements EmailLinkifier::parse(const LinkifyElements &elements) const
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:mailto:)?[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"));
    return splitAtMatches(
        elements, pattern, [](const QRegularExpressionMatch &match) -> std::optional<LinkifyElement> {
            const QString address = match.captured(0);
            const QString bare = address.startsWith(QLatin1String("mailto:")) ? address.mid(7) : address;
            return LinkifyElement {
                LinkifyElement::Kind::email, address, QStringLiteral("mailto:") + bare, {}
            };
        });
}

LinkifyElements PhoneLinkifier::parse(const LinkifyElements &elements) const
{
    // Phone numbers are recognised by the chain but the system has no phone link.
    return elements;
}

LinkifyElements CustomUrlLinkifier::parse(const LinkifyElements &elements) const
{
    LinkifyElements result;
    for (const LinkifyElement &element : elements) {
        if (element.isLink())
            result.append(element);
        else
            result.append(parseText(element.text));
    }
    return result;
}

LinkifyElements CustomUrlLinkifier::parseText(const QString &text) const
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(.*?)(([a-zA-Z][a-zA-Z0-9+.-]*://)\S*))"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    LinkifyElements result;
    QString rest = text;
    // Iterative form of "text before, address, then parse the rest again".
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(rest);
        if (!match.hasMatch()) {
            if (!rest.isEmpty())
                result.append(LinkifyElement::plain(rest));
            return result;
        }
        const QString address = match.captured(2);
        const QString scheme = match.captured(3).chopped(3);
        if (!m_schemes.isEmpty() && !m_schemes.contains(scheme)) {
            result.append(LinkifyElement::plain(rest));
            return result;
        }
        if (!match.captured(1).isEmpty())
            result.append(LinkifyElement::plain(match.captured(1)));
        if (!address.isEmpty())
            result.append(LinkifyElement { LinkifyElement::Kind::customUrl, address, address, address });
        rest = rest.mid(match.capturedEnd(0));
        if (rest.isEmpty())
            return result;
    }
}

LinkifyElements linkify(const QString &text)
{
    LinkifyElements elements { LinkifyElement::plain(text) };
    elements = UrlLinkifier().parse(elements);
    elements = EmailLinkifier().parse(elements);
    elements = PhoneLinkifier().parse(elements);
    elements = CustomUrlLinkifier().parse(elements);
    return elements;
}
