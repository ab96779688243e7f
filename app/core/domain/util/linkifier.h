#pragma once

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

// Splitting plain text into text and link elements. A chain of linkifiers runs over the element
// list: each turns plain-text elements into text and link elements and passes links found by an
// earlier one through unchanged. The text views run `linkify`: web addresses, e-mail addresses,
// phone numbers (recognised, never linked), then any other "scheme://" address.
struct LinkifyElement
{
    enum class Kind { text, url, email, customUrl };

    Kind kind = Kind::text;
    QString text; // what is shown
    QString url; // the link target; empty for plain text
    QString source; // for custom URLs: the matched address

    static LinkifyElement plain(QString text) { return { Kind::text, std::move(text), {}, {} }; }
    bool isLink() const { return kind != Kind::text; }

    // Two elements are equal when they are of the same kind with equal url and text.
    friend bool operator==(const LinkifyElement &a, const LinkifyElement &b)
    {
        return a.kind == b.kind && a.url == b.url && a.text == b.text;
    }

    // "CustomUrlElement: '<url>' (<text>)" for custom URLs; the text for the others.
    QString toString() const;
};

using LinkifyElements = QList<LinkifyElement>;

class Linkifier
{
public:
    virtual ~Linkifier() = default;
    virtual LinkifyElements parse(const LinkifyElements &elements) const = 0;
};

// Web addresses with "http://", "https://" or a leading "www."; trailing punctuation is not part
// of the address.
class UrlLinkifier : public Linkifier
{
public:
    LinkifyElements parse(const LinkifyElements &elements) const override;
};

class EmailLinkifier : public Linkifier
{
public:
    LinkifyElements parse(const LinkifyElements &elements) const override;
};

// Recognises phone-like runs between slashes but never makes a link: elements pass unchanged.
class PhoneLinkifier : public Linkifier
{
public:
    LinkifyElements parse(const LinkifyElements &elements) const override;
};

// Any "scheme://rest" address that the web-address linkifier did not take. An empty set of
// accepted schemes accepts every scheme.
class CustomUrlLinkifier : public Linkifier
{
public:
    explicit CustomUrlLinkifier(QSet<QString> acceptedSchemes = {})
        : m_schemes(std::move(acceptedSchemes))
    { }
    LinkifyElements parse(const LinkifyElements &elements) const override;

private:
    QSet<QString> m_schemes;
};

// The chain of the text views.
LinkifyElements linkify(const QString &text);
