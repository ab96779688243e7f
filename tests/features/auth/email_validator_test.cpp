// The e-mail syntax rule of the account forms.
#include "features/auth/email_validator.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

TEST(EmailValidatorTest, AcceptsOneAtAPartBeforeItAndADottedDomain)
{
    const struct
    {
        const char *email;
        bool valid;
    } cases[] = {
        { "ann@example.org", true },
        { "a.b+tag@mail.example.co.uk", true },
        { "x@y.z", true },
        { "", false },
        { "ann", false },
        { "@example.org", false },
        { "ann@", false },
        { "ann@example", false },
        { "ann@@example.org", false },
        { "ann@exa@mple.org", false },
        { "ann@.example.org", false },
        { "ann@example.org.", false },
        { "ann@example..org", false },
        { "ann smith@example.org", false },
        { "ann@example.org\t", false },
    };
    for (const auto &entry : cases)
        EXPECT_EQ(isEmailValid(QString::fromUtf8(entry.email)), entry.valid) << entry.email;
}
