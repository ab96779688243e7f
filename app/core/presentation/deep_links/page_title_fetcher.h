#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <optional>

// The title of a web page named in a text from outside: the first http(s) address of the text is
// fetched with a GET (no cookies sent or kept, at most `maxBytes` of body, the whole exchange within
// `timeoutMs`), and on status 200 the text of the page's first "title" element, trimmed, as plain
// text. Every failure gives none.
class PageTitleFetcher
{
public:
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr qint64 defaultMaxBytes = 1024 * 1024;

    static std::optional<QUrl> firstWebAddress(const QString &text);
    static std::optional<QString> titleOf(const QByteArray &html);
    static QCoro::Task<std::optional<QString>> fetch(QUrl url, int timeoutMs = defaultTimeoutMs,
                                                     qint64 maxBytes = defaultMaxBytes);

private:
    PageTitleFetcher() = delete;
};
