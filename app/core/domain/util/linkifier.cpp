#include "core/domain/util/linkifier.h"

#include <optional>

// Every scanner here runs in time linear in the text: titles and memos arrive through sync with any
// length, and they are linkified on the interface thread.
namespace {

// The white space of the address patterns: the ASCII space and tab to carriage return.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The characters of the part of an e-mail address before "@", after it, and of a URL scheme.
bool isLocalChar(QChar c)
{
    return isLetter(c) || isDigit(c) || QStringView(u"._%+-").contains(c);
}

bool isDomainChar(QChar c)
{
    return isLetter(c) || isDigit(c) || c == u'.' || c == u'-';
}

bool isSchemeChar(QChar c)
{
    return isLetter(c) || isDigit(c) || c == u'+' || c == u'.' || c == u'-';
}

bool startsWithAt(QStringView text, qsizetype at, QLatin1String word,
                  Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
{
    return at + word.size() <= text.size() && text.sliced(at, word.size()).compare(word, sensitivity) == 0;
}

// One address found in a text: the characters [start, end) were taken, and `link` is what they
// become (none to leave them as text). A link may be shorter than what was taken; the rest of it
// stays text.
struct Found
{
    qsizetype start = 0;
    qsizetype end = 0;
    std::optional<LinkifyElement> link;
};

// Splits `text` at the addresses `find` (text, from) returns, left to right: the links go to `out`,
// the text between them to `onText`.
template<typename Find, typename OnText>
void split(const QString &text, Find find, OnText onText, LinkifyElements &out)
{
    qsizetype position = 0;
    qsizetype from = 0;
    while (std::optional<Found> found = find(QStringView(text), from)) {
        from = found->end;
        if (!found->link)
            continue;
        if (found->start > position)
            onText(text.mid(position, found->start - position));
        position = found->start + found->link->text.size();
        out.append(std::move(*found->link));
    }
    if (position < text.size())
        onText(text.mid(position));
}

// The same for every plain-text element of a list; links pass unchanged.
template<typename Find> LinkifyElements splitAtMatches(const LinkifyElements &elements, Find find)
{
    LinkifyElements result;
    for (const LinkifyElement &element : elements) {
        if (element.isLink())
            result.append(element);
        else
            split(
                element.text, find,
                [&](QString piece) { result.append(LinkifyElement::plain(std::move(piece))); }, result);
    }
    return result;
}

// Characters that end a sentence rather than an address. A closing parenthesis stays while the
// address holds as many opening ones.
QString trimTrailingPunctuation(QString address)
{
    const qsizetype opening = address.count(QLatin1Char('('));
    qsizetype closing = address.count(QLatin1Char(')'));
    while (!address.isEmpty() && QStringView(u".,;:!?'\")]}").contains(address.back())) {
        if (address.back() == QLatin1Char(')')) {
            if (opening >= closing)
                break;
            --closing;
        }
        address.chop(1);
    }
    return address;
}

// "http://", "https://" or "www." (any case) followed by characters other than white space, "<"
// and ">".
std::optional<Found> findWebAddress(QStringView text, qsizetype from)
{
    auto isAddressChar = [](QChar c) { return !isSpace(c) && c != u'<' && c != u'>'; };
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        qsizetype prefix = 0;
        if (c == u'h' || c == u'H') {
            if (startsWithAt(text, i, QLatin1String("https://"), Qt::CaseInsensitive))
                prefix = 8;
            else if (startsWithAt(text, i, QLatin1String("http://"), Qt::CaseInsensitive))
                prefix = 7;
        } else if ((c == u'w' || c == u'W') &&
                   startsWithAt(text, i, QLatin1String("www."), Qt::CaseInsensitive)) {
            prefix = 4;
        }
        if (prefix == 0 || i + prefix >= text.size() || !isAddressChar(text[i + prefix]))
            continue;
        qsizetype end = i + prefix;
        while (end < text.size() && isAddressChar(text[end]))
            ++end;
        const QString address = trimTrailingPunctuation(text.sliced(i, end - i).toString());
        if (address.size() <= 4)
            return Found { i, end, std::nullopt };
        const bool hasScheme = address.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
        return Found { i, end,
                       LinkifyElement { LinkifyElement::Kind::url,
                                        address,
                                        hasScheme ? address : QStringLiteral("https://") + address,
                                        {} } };
    }
    return std::nullopt;
}

// The end of the domain of an e-mail address that starts at `at`: the longest run of domain
// characters that ends in "." and two or more letters, or none.
std::optional<qsizetype> domainEnd(QStringView text, qsizetype at)
{
    qsizetype runEnd = at;
    while (runEnd < text.size() && isDomainChar(text[runEnd]))
        ++runEnd;
    // From the right: the last "." with at least one character before it and two letters after.
    qsizetype letters = 0;
    for (qsizetype k = runEnd - 1; k > at; --k) {
        if (text[k] == u'.' && letters >= 2)
            return k + 1 + letters;
        letters = isLetter(text[k]) ? letters + 1 : 0;
    }
    return std::nullopt;
}

// An optional "mailto:", a local part, "@" and a domain ending in a dot and two or more letters.
std::optional<Found> findEmail(QStringView text, qsizetype from)
{
    auto linkOf = [&](qsizetype start, qsizetype end) {
        const QString address = text.sliced(start, end - start).toString();
        const QString bare = address.startsWith(QLatin1String("mailto:")) ? address.mid(7) : address;
        return Found { start, end,
                       LinkifyElement {
                           LinkifyElement::Kind::email, address, QStringLiteral("mailto:") + bare, {} } };
    };
    qsizetype i = from;
    while (i < text.size()) {
        if (!isLocalChar(text[i])) {
            ++i;
            continue;
        }
        // Every start inside one run of local characters reaches the same "@" and domain, so the
        // run is decided once, from its first character.
        qsizetype runEnd = i;
        while (runEnd < text.size() && isLocalChar(text[runEnd]))
            ++runEnd;
        if (runEnd < text.size() && text[runEnd] == u'@') {
            if (const std::optional<qsizetype> end = domainEnd(text, runEnd + 1))
                return linkOf(i, *end);
        } else if (runEnd - i >= 6 && startsWithAt(text, runEnd - 6, QLatin1String("mailto:"))) {
            // The run ends in "mailto": the address may start there, with its local part after ":".
            qsizetype localEnd = runEnd + 1;
            while (localEnd < text.size() && isLocalChar(text[localEnd]))
                ++localEnd;
            if (localEnd > runEnd + 1 && localEnd < text.size() && text[localEnd] == u'@') {
                if (const std::optional<qsizetype> end = domainEnd(text, localEnd + 1))
                    return linkOf(runEnd - 6, *end);
            }
        }
        i = runEnd;
    }
    return std::nullopt;
}

// "scheme://" and what follows up to white space, the scheme being a letter and letters, digits,
// "+", "." or "-". The scheme starts no earlier than `from`. An address whose scheme is not among
// `schemes` (when some are given) ends the search.
std::optional<Found> findCustomUrl(QStringView text, qsizetype from, const QSet<QString> &schemes)
{
    qsizetype search = from;
    for (;;) {
        const qsizetype separator = text.indexOf(QLatin1String("://"), search);
        if (separator < 0)
            return std::nullopt;
        search = separator + 1;
        // The scheme: the run of scheme characters before "://" from its first letter.
        qsizetype schemeStart = separator;
        while (schemeStart > from && isSchemeChar(text[schemeStart - 1]))
            --schemeStart;
        while (schemeStart < separator && !isLetter(text[schemeStart]))
            ++schemeStart;
        if (schemeStart == separator)
            continue;
        if (!schemes.isEmpty() &&
            !schemes.contains(text.sliced(schemeStart, separator - schemeStart).toString()))
            return std::nullopt;
        qsizetype end = separator + 3;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        const QString address = text.sliced(schemeStart, end - schemeStart).toString();
        return Found { schemeStart, end,
                       LinkifyElement { LinkifyElement::Kind::customUrl, address, address, address } };
    }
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
    return splitAtMatches(elements, findWebAddress);
}

LinkifyElements EmailLinkifier::parse(const LinkifyElements &elements) const
{
    return splitAtMatches(elements, findEmail);
}

LinkifyElements PhoneLinkifier::parse(const LinkifyElements &elements) const
{
    // Phone numbers are recognised by the chain but the system has no phone link.
    return elements;
}

LinkifyElements CustomUrlLinkifier::parse(const LinkifyElements &elements) const
{
    return splitAtMatches(
        elements, [this](QStringView text, qsizetype from) { return findCustomUrl(text, from, m_schemes); });
}

LinkifyElements linkify(const QString &text)
{
    // The chain of the linkifiers, run piece by piece: what one leaves as text goes on to the next.
    // Phone numbers make no links.
    LinkifyElements result;
    const QSet<QString> anyScheme;
    const auto custom = [&](QString piece) {
        split(
            piece, [&](QStringView rest, qsizetype from) { return findCustomUrl(rest, from, anyScheme); },
            [&](QString plain) { result.append(LinkifyElement::plain(std::move(plain))); }, result);
    };
    const auto email = [&](QString piece) { split(piece, findEmail, custom, result); };
    split(text, findWebAddress, email, result);
    return result;
}
