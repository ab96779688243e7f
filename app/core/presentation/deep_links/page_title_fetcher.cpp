/*
 * Finds a web address in a text, fetches the page and takes the title out of its HTML. The fetch
 * is a coroutine that handles one request per loop turn: it checks the scheme and the host, sends
 * the GET, then either moves on to a redirect target or hands the body to the parser. One deadline
 * spans all turns, host checks included. A host check judges a literal directly and resolves a
 * name on another thread, and both ways end in the same test of a single address.
 */
#include "core/presentation/deep_links/page_title_fetcher.h"

#include "core/common/run_off_thread.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <gumbo.h>
#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <memory>

namespace {

// The first element of `tag` below `node`, depth first.
const GumboNode *findElement(const GumboNode *node, GumboTag tag)
{
    // The node's data is a union, so the element part may be read only after this type check; text
    // and comment nodes end the descent.
    if (node->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    if (node->v.element.tag == tag)
        return node;
    const GumboVector &children = node->v.element.children;
    // Children are visited in document order, so a title in the head is found before anything in
    // the body. The result points into the parse tree and lives only as long as it.
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode *found = findElement(static_cast<const GumboNode *>(children.data[i]), tag))
            return found;
    }
    return nullptr;
}

} // namespace

std::optional<QUrl> PageTitleFetcher::firstWebAddress(const QString &text)
{
    // At least two characters must follow the slashes, the first of them none of / $ . ? #, and
    // the match runs up to the next whitespace.
    static const QRegularExpression address(QStringLiteral("https?://[^\\s/$.?#].[^\\s]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Only the first match is considered: when strict parsing rejects it, the rest of the text is
    // not searched.
    QUrl url(match.captured(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QString> PageTitleFetcher::titleOf(const QByteArray &html)
{
    GumboOutput *output =
        gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
    std::optional<QString> title;
    if (const GumboNode *element = findElement(output->root, GUMBO_TAG_TITLE)) {
        QString text;
        const GumboVector &children = element->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children.data[i]);
            // Whitespace nodes count too, or words on either side of one would run together.
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                text += QString::fromUtf8(child->v.text.text);
        }
        // Ends are trimmed and inner runs of whitespace become one space, so " A \n B " gives "A
        // B". A title element without text gives an empty string, not none.
        title = text.simplified();
    }
    // The tree owns the nodes and their text, so it is freed only after the title has been copied
    // into a QString.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return title;
}

bool PageTitleFetcher::isPublicAddress(const QHostAddress &address)
{
    bool mapped = false;
    // The flag comes back true for plain IPv4 as well as for IPv4-mapped IPv6, so both take the
    // branch below.
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        // Special-use IPv4 ranges, an IPv4-mapped IPv6 address included.
        const auto in = [v4](quint32 network, int bits) {
            // Compares the leading bits only: for 0xAC100000 with 12 bits, 0xAC140101 shifts to
            // 0xAC1 and matches, while 0xAC200000 shifts to 0xAC2 and does not. The bit count must
            // be 1 to 32, since a shift by 32 is undefined.
            return (v4 >> (32 - bits)) == (network >> (32 - bits));
        };
        return !(in(0x00000000, 8) || in(0x0A000000, 8) || in(0x64400000, 10) || in(0x7F000000, 8) ||
                 in(0xA9FE0000, 16) || in(0xAC100000, 12) || in(0xC0000000, 24) || in(0xC0000200, 24) ||
                 in(0xC0A80000, 16) || in(0xC6120000, 15) || in(0xC6336400, 24) || in(0xCB007100, 24) ||
                 in(0xE0000000, 3));
    }
    // What is neither IPv4 nor IPv6 here, such as an address that was never set, is refused.
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    // IPv4-compatible and NAT64 forms carry an IPv4 address that the checks above would refuse.
    static constexpr quint8 nat64[12] = { 0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0 };
    bool compatible = true;
    bool translated = true;
    // Only the first 12 of the 16 bytes decide, as the last four hold the embedded IPv4 address.
    // The unspecified and loopback IPv6 addresses also begin with 12 zero bytes and are refused
    // here.
    for (int i = 0; i < 12; ++i) {
        compatible = compatible && bytes[i] == 0;
        translated = translated && bytes[i] == nat64[i];
    }
    if (compatible || translated)
        return false;
    // 2001:db8::/32 is for documentation only.
    if (bytes[0] == 0x20 && bytes[1] == 0x01 && bytes[2] == 0x0d && bytes[3] == 0xb8)
        return false;
    return !(address.isLoopback() || address.isLinkLocal() || address.isSiteLocal() ||
             address.isUniqueLocalUnicast() || address.isMulticast() || address.isNull());
}

QCoro::Task<bool> PageTitleFetcher::isPublicHost(QString host)
{
    const QString name = host.toLower();
    if (name.isEmpty() || name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        co_return false;
    // The address stays null when the text is not a literal, and only then is a lookup made.
    const QHostAddress literal(name);
    if (!literal.isNull())
        co_return isPublicAddress(literal);
    // The lookup blocks, so it runs off the calling thread; the name is captured by value for that
    // thread.
    const QHostInfo info = co_await runOffThread([name] { return QHostInfo::fromName(name); });
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        co_return false;
    // One address that is not public refuses the whole host, since a connection could use any of
    // them.
    for (const QHostAddress &address : info.addresses()) {
        if (!isPublicAddress(address))
            co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<QString>> PageTitleFetcher::fetch(QUrl url, int timeoutMs, qint64 maxBytes,
                                                            HostCheck allowed)
{
    if (!allowed)
        allowed = &PageTitleFetcher::isPublicHost;
    const QDeadlineTimer deadline(timeoutMs);
    QNetworkAccessManager network;
    network.setCookieJar(nullptr);
    // Redirects are followed here, not by the network layer, so that each target's host is checked
    // before anything is sent to it.
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            co_return std::nullopt;
        // The deadline is read after the check because a slow lookup uses up the same time budget.
        if (!co_await allowed(url.host()) || deadline.hasExpired())
            co_return std::nullopt;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QNetworkReply *raw = reply.get();
        auto tooLarge = std::make_shared<bool>(false);
        // The body is kept in the reply's buffer; beyond the limit the request ends.
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [raw, maxBytes, tooLarge](qint64 received, qint64) {
                             if (received > maxBytes) {
                                 *tooLarge = true;
                                 raw->abort();
                             }
                         });
        // Each request gets only the time left of the whole budget. With the reply as context, the
        // timer is dropped once the reply is destroyed at the end of the turn.
        QTimer::singleShot(int(std::max<qint64>(0, deadline.remainingTime())), raw, [raw] { raw->abort(); });
        co_await raw;
        // A timeout arrives here as well, because an aborted reply carries an error.
        if (*tooLarge || raw->error() != QNetworkReply::NoError)
            co_return std::nullopt;
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
            // Resolving against the current address lets a relative target work; the next turn
            // then checks its scheme and host like the first.
            const QUrl target =
                url.resolved(raw->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            // Never from https down to http.
            if (scheme == QLatin1String("https") && target.scheme().toLower() != QLatin1String("https"))
                co_return std::nullopt;
            url = target;
            continue;
        }
        if (status != 200)
            co_return std::nullopt;
        // Reading one byte past the limit makes a body that is too long show in its size instead
        // of being cut silently.
        const QByteArray body = raw->read(maxBytes + 1);
        if (body.size() > maxBytes)
            co_return std::nullopt;
        co_return titleOf(body);
    }
    co_return std::nullopt;
}
