#include "core/presentation/deep_links/page_title_fetcher.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <gumbo.h>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {

// The first element of `tag` below `node`, depth first.
const GumboNode *findElement(const GumboNode *node, GumboTag tag)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    if (node->v.element.tag == tag)
        return node;
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode *found = findElement(static_cast<const GumboNode *>(children.data[i]), tag))
            return found;
    }
    return nullptr;
}

} // namespace

std::optional<QUrl> PageTitleFetcher::firstWebAddress(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("https?://[^\\s/$.?#].[^\\s]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(text);
    if (!match.hasMatch())
        return std::nullopt;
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
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                text += QString::fromUtf8(child->v.text.text);
        }
        title = text.simplified();
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return title;
}

QCoro::Task<std::optional<QString>> PageTitleFetcher::fetch(QUrl url, int timeoutMs, qint64 maxBytes)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        co_return std::nullopt;
    QNetworkAccessManager network;
    network.setCookieJar(nullptr);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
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
    QTimer::singleShot(timeoutMs, raw, [raw] { raw->abort(); });
    co_await raw;
    if (*tooLarge || raw->error() != QNetworkReply::NoError ||
        raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    const QByteArray body = raw->read(maxBytes + 1);
    if (body.size() > maxBytes)
        co_return std::nullopt;
    co_return titleOf(body);
}
