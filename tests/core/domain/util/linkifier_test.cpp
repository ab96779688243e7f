#include "core/domain/util/linkifier.h"

#include <gtest/gtest.h>

namespace {

using Kind = LinkifyElement::Kind;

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

    const LinkifyElements one = linkifier.parse({ LinkifyElement::plain("app://x") });
    EXPECT_EQ(one.at(0).toString(), "CustomUrlElement: 'app://x' (app://x)");
    const LinkifyElement web { Kind::url, "app://x", "app://x", {} };
    EXPECT_EQ(one.at(0), linkifier.parse({ LinkifyElement::plain("app://x") }).at(0));
    EXPECT_NE(one.at(0), web);
}

TEST(LinkifierTest, ChainFindsWebMailAndCustomLinksAndTrimsPunctuation)
{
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

} // namespace
