/*
 * Checks both ways into UTF-8 arguments, from UTF-16 text and from an argv array, where text that
 * is not valid becomes an empty byte array.
 */
#include "runner/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ToUtf8ConvertsStrictly)
{
    // The high surrogate 0xD800 is followed by b, not by a low surrogate, so the whole text
    // converts to empty.
    const char16_t unpaired[] = { u'a', 0xD800, u'b', 0 };
    const struct
    {
        const char16_t *text;
        QByteArray expected;
    } cases[] = {
        { nullptr, QByteArray() },
        { u"", QByteArray() },
        { u"--flag", QByteArray("--flag") },
        { u"ärger", QByteArray("\xC3\xA4rger") },
        { u"\U0001F600", QByteArray("\xF0\x9F\x98\x80") }, // a surrogate pair is one character
        { unpaired, QByteArray() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(toUtf8(c.text), c.expected);
    }
}

TEST(CommandLineTest, ArgumentsSkipTheProgramPathAndKeepOnlyValidUtf8)
{
    const char *none[] = { "/usr/bin/Quorvel2" };
    EXPECT_TRUE(readCommandLineArguments(1, none).isEmpty());

    // Five entries give four results: the invalid and the empty one keep their places.
    const char *several[] = { "/usr/bin/Quorvel2", "--x", "\xC3\xA4rger", "bad\xFF", "" };
    EXPECT_EQ(readCommandLineArguments(5, several),
              QByteArrayList({ "--x", "\xC3\xA4rger", QByteArray(), QByteArray() }));
}

} // namespace
