/*
 * Checks the shape of an e-mail address by plain string tests, rejecting at the first rule broken.
 */
#include "features/auth/email_validator.h"

#include <QtCore/QString>

bool isEmailValid(const QString &email)
{
    for (const QChar character : email)
        if (character.isSpace())
            return false;
    if (email.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    const QString domain = email.mid(at + 1);
    if (at == 0 || domain.isEmpty())
        return false;
    // Two dots in a row fail as well. For x@y the domain is y, which fails for want of a dot.
    if (!domain.contains(QLatin1Char('.')) || domain.startsWith(QLatin1Char('.')) ||
        domain.endsWith(QLatin1Char('.')) || domain.contains(QLatin1String("..")))
        return false;
    return true;
}
