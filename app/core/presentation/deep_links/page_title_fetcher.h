#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHostAddress;

// The title of a web page named in a text from outside: the first http(s) address of the text is
// fetched with a GET (no cookies sent or kept, at most `maxBytes` of body, the whole exchange within
// `timeoutMs`), and on status 200 the text of the page's first "title" element, trimmed, as plain
// text. Every failure gives none.
//
// The address comes from outside, so only hosts on the public internet are asked: a name must
// resolve to public addresses only, and each redirect is checked the same way before it is
// followed. Loopback, private, link-local and other special ranges are never reached.
class PageTitleFetcher
{
public:
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr qint64 defaultMaxBytes = 1024 * 1024;
    static constexpr int maxRedirects = 5;

    // Whether a request may go to `host` (a name or an address literal).
    using HostCheck = std::function<QCoro::Task<bool>(QString host)>;

    static std::optional<QUrl> firstWebAddress(const QString &text);
    static std::optional<QString> titleOf(const QByteArray &html);
    // `allowed` defaults to `isPublicHost`.
    static QCoro::Task<std::optional<QString>> fetch(QUrl url, int timeoutMs = defaultTimeoutMs,
                                                     qint64 maxBytes = defaultMaxBytes,
                                                     HostCheck allowed = {});

    static bool isPublicAddress(const QHostAddress &address);
    // A literal is checked as it is; a name is resolved, and every address it has must be public.
    static QCoro::Task<bool> isPublicHost(QString host);

private:
    PageTitleFetcher() = delete;
};
