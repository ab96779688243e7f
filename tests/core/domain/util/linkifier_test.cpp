/*
 * Splits sample texts into text and link elements and compares the pieces with hand-written lists.
 * CustomUrlLinkifier is tried alone first, on plain elements made from a string; the later tests
 * send whole strings through linkify, where web, mail and custom links meet. Link checks there
 * compare kind and target, while a second check joins the text of the elements and expects the
 * input back, so finding a link can neither swallow nor repeat characters.
 */
#include "core/domain/util/linkifier.h"

#include <gtest/gtest.h>

namespace {

using Kind = LinkifyElement::Kind;

// Keeps kind and text and drops the target, so a result can be compared with a short literal list;
// tests that care about targets collect element.url themselves.
QList<std::pair<Kind, QString>> shape(const LinkifyElements &elements)
{
    QList<std::pair<Kind, QString>> result;
    for (const LinkifyElement &element : elements)
        result.append({ element.kind, element.text });
    return result;
}

TEST(LinkifierTest, CustomSchemesAreFoundLeftToRight)
{
    const CustomUrlLinkifier linkifier;
    // parse takes a list of elements rather than a string, so each text goes in as one plain
    // element.
    const auto parse = [&](const QString &text) {
        return shape(linkifier.parse({ LinkifyElement::plain(text) }));
    };

    EXPECT_EQ(parse("open app://x now"),
              (QList<std::pair<Kind, QString>> {
                  { Kind::text, "open " }, { Kind::customUrl, "app://x" }, { Kind::text, " now" } }));
    EXPECT_EQ(parse("a://1 and b+c.d-e://2 end"),
              (QList<std::pair<Kind, QString>> { { Kind::customUrl, "a://1" },
                                                 { Kind::text, " and " },
                                                 { Kind::customUrl, "b+c.d-e://2" },
                                                 { Kind::text, " end" } }));
    EXPECT_EQ(parse("no links here"), (QList<std::pair<Kind, QString>> { { Kind::text, "no links here" } }));

    const CustomUrlLinkifier onlyApp({ "app" });
    EXPECT_EQ(shape(onlyApp.parse({ LinkifyElement::plain("see ftp://x") })).size(), 1);

    // The whole text is one link, so it must stand at index 0 with no empty text element before
    // it.
    const LinkifyElements one = linkifier.parse({ LinkifyElement::plain("app://x") });
    EXPECT_EQ(one.at(0).toString(), "CustomUrlElement: 'app://x' (app://x)");
    // Text and target match the custom link but the kind differs, and the two must not be equal.
    const LinkifyElement web { Kind::url, "app://x", "app://x", {} };
    EXPECT_EQ(one.at(0), linkifier.parse({ LinkifyElement::plain("app://x") }).at(0));
    EXPECT_NE(one.at(0), web);
}

TEST(LinkifierTest, ChainFindsWebMailAndCustomLinksAndTrimsPunctuation)
{
    // The full stop after a_(b) ends the sentence and stays text, while the bracket pair belongs
    // to the address. The number between slashes gives no link.
    const LinkifyElements elements = linkify("Docs at https://example.org/a_(b). Mail me@example.com, call "
                                             "/555-123-4567/ or open quorvel://open_task?id=1");
    QList<std::pair<Kind, QString>> links;
    for (const LinkifyElement &element : elements)
        if (element.isLink())
            links.append({ element.kind, element.url });
    EXPECT_EQ(links,
              (QList<std::pair<Kind, QString>> { { Kind::url, "https://example.org/a_(b)" },
                                                 { Kind::email, "mailto:me@example.com" },
                                                 { Kind::customUrl, "quorvel://open_task?id=1" } }));
    QString joined;
    for (const LinkifyElement &element : elements)
        joined += element.text;
    EXPECT_EQ(joined,
              "Docs at https://example.org/a_(b). Mail me@example.com, call /555-123-4567/ or open "
              "quorvel://open_task?id=1"); // nothing lost or duplicated
}

// The chain finds the same links as the address patterns it replaces, on every kind of text.
TEST(LinkifierTest, TextsGiveTheirLinks)
{
    struct Case
    {
        const char *text;
        QList<std::pair<Kind, QString>> links; // kind and target
    };
    const std::vector<Case> cases = {
        { "nothing here", {} },
        { "", {} },
        { "https://a.io", { { Kind::url, "https://a.io" } } },
        { "at the end http://a.io/x?y=1#z", { { Kind::url, "http://a.io/x?y=1#z" } } },
        { "HTTPS://A.IO/Path.", { { Kind::url, "HTTPS://A.IO/Path" } } },
        { "go to www.example.com, then", { { Kind::url, "https://www.example.com" } } },
        { "(see https://e.org/a_(b)) and https://e.org/c).",
          { { Kind::url, "https://e.org/a_(b)" }, { Kind::url, "https://e.org/c" } } },
        { "quoted \"https://e.org/q\"!?", { { Kind::url, "https://e.org/q" } } },
        { "<https://e.org/angle>", { { Kind::url, "https://e.org/angle" } } },
        // An empty web address is no web link, but "http://" is still an address of its scheme.
        { "www. alone and http:// alone", { { Kind::customUrl, "http://" } } },
        { "www.a", { { Kind::url, "https://www.a" } } },
        { "a\thttps://tab.io\nnext", { { Kind::url, "https://tab.io" } } },
        { "me@example.com", { { Kind::email, "mailto:me@example.com" } } },
        { "Mail: first.last+tag@sub.example.co.uk.",
          { { Kind::email, "mailto:first.last+tag@sub.example.co.uk" } } },
        { "mailto:me@example.com", { { Kind::email, "mailto:me@example.com" } } },
        { "xmailto:me@example.com", { { Kind::email, "mailto:me@example.com" } } },
        { "a@b@c.com", { { Kind::email, "mailto:b@c.com" } } },
        { "x@y.c and x@y.com-z", { { Kind::email, "mailto:x@y.com" } } },
        { "x@.com y@a.b.c1 z@a.bc9", { { Kind::email, "mailto:z@a.bc" } } },
        { "user@localhost", {} },
        { "ftp://files.example.org/a b", { { Kind::customUrl, "ftp://files.example.org/a" } } },
        { "1app://no 2+x://yes", { { Kind::customUrl, "app://no" }, { Kind::customUrl, "x://yes" } } },
        { "://nothing :// x", {} },
        { "quorvel://open_task?uuid=1,quorvel://two",
          { { Kind::customUrl, "quorvel://open_task?uuid=1,quorvel://two" } } },
        { "web https://a.io mail b@c.de app x-y://z",
          { { Kind::url, "https://a.io" },
            { Kind::email, "mailto:b@c.de" },
            { Kind::customUrl, "x-y://z" } } },
        { "caf\u00e9 https://\u00e9t\u00e9.fr/\u00e0 d\u00e9j\u00e0",
          { { Kind::url, "https://\u00e9t\u00e9.fr/\u00e0" } } },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Names the input in each failure below, as the loop gives the checks the same line for
        // every case.
        SCOPED_TRACE(c.text);
        const LinkifyElements elements = linkify(text);
        QList<std::pair<Kind, QString>> links;
        QString joined;
        for (const LinkifyElement &element : elements) {
            if (element.isLink())
                links.append({ element.kind, element.url });
            joined += element.text;
        }
        EXPECT_EQ(links, c.links);
        // Punctuation trimmed from a link has to come back in a text element, or the joined text
        // would be shorter than the input.
        EXPECT_EQ(joined, text);
    }
}

} // namespace
