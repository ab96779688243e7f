#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// A piece of a plain text: plain text, or a link with the address it opens.
struct TextElement
{
    QString text;
    QString url; // empty for plain text

    bool isLink() const { return !url.isEmpty(); }
    bool operator==(const TextElement &) const = default;
};

// Splits a plain text into plain pieces and links: web addresses (shown without "http://" or
// "https://"; a trailing period is not part of them), e-mail addresses, then addresses of any
// other scheme ("scheme://rest").
QList<TextElement> splitTextLinks(const QString &text);
