/*
 * Takes a link apart by hand into a command and a map of decoded parameters, and refuses it at the
 * first rule it breaks. The order matters: the fragment is cut before the query is looked for,
 * pairs are split before they are decoded, and identifiers are checked after decoding. A refusal
 * leaves through one helper that stores the reason and returns none. The readers at the end look
 * only at the finished map.
 */
#include "core/presentation/deep_links/x_callback_url.h"

#include <QtCore/QUrl>

namespace {

const QString scheme = QStringLiteral("quorvel");

QString formDecoded(QString text)
{
    // Plus signs go first: "a%2Bb+c" becomes "a+b c", while decoding first would turn the escaped
    // plus into a space too.
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

std::optional<XCallbackUrl> refuse(QString *refusal, QString reason)
{
    // The caller may pass null when it does not need the reason.
    if (refusal)
        *refusal = std::move(reason);
    return std::nullopt;
}

} // namespace

const QStringList &XCallbackUrl::commands()
{
    // Entries must be in lower case, because the parser lowers the command before looking it up
    // here.
    static const QStringList list {
        QStringLiteral("open_vornbox"),   QStringLiteral("open_projects"), QStringLiteral("open_contexts"),
        QStringLiteral("open_dailyplan"), QStringLiteral("add_task"),      QStringLiteral("open_task"),
        QStringLiteral("open_project"),   QStringLiteral("open_context"),  QStringLiteral("open_folder"),
        QStringLiteral("complete_task"),  QStringLiteral("file_action"),
    };
    return list;
}

bool XCallbackUrl::isPlainSegment(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // "%" is refused because the text has already been decoded once: "%252F" arrives as "%2F",
        // which a second decoding would turn into a slash. Characters beyond 16 bits arrive as
        // surrogate pairs and are refused as well.
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('%') || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format || c.isSurrogate())
            return false;
    }
    return true;
}

std::optional<XCallbackUrl> XCallbackUrl::parse(const QString &text, QString *refusal)
{
    if (text.size() > maxLength)
        return refuse(refusal, QStringLiteral("too long"));
    // The scheme and the command are read by hand: a general URL parser would accept and rewrite
    // forms (user info, ports, IDN hosts) that no link of ours has.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // The comparison is exact, so a scheme in capitals or after a leading space is refused.
    if (colon < 0 || text.left(colon) != scheme)
        return refuse(refusal, QStringLiteral("not a quorvel link"));
    QStringView rest = QStringView(text).mid(colon + 1);
    if (!rest.startsWith(u"//"))
        return refuse(refusal, QStringLiteral("no command"));
    rest = rest.mid(2);
    const qsizetype fragment = rest.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        rest = rest.left(fragment);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    QStringView host = question >= 0 ? rest.left(question) : rest;
    const QStringView query = question >= 0 ? rest.mid(question + 1) : QStringView();
    // One trailing slash is tolerated: "open_task/?uuid=a1" gives "open_task". Anything else after
    // the command stays part of it and makes it unknown.
    if (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    XCallbackUrl url;
    url.command = host.toString().toLower();
    if (!commands().contains(url.command))
        return refuse(refusal, QStringLiteral("unknown command"));
    // Splitting comes before decoding, so an escaped "&" or "=" stays inside its value.
    for (const QStringView pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "note=a=b" gives "a=b", and a pair without one gives an
        // empty value.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString name = formDecoded(equals >= 0 ? pair.left(equals).toString() : pair.toString());
        const QString value = equals >= 0 ? formDecoded(pair.mid(equals + 1).toString()) : QString();
        // The first value of a name counts, as with any query reader.
        if (!url.parameters.contains(name))
            url.parameters.insert(name, value);
    }
    for (const QString &name :
         { QStringLiteral("uuid"), QStringLiteral("projectUuid"), QStringLiteral("contextUuid") }) {
        // A missing identifier passes, but one that is present and empty is refused.
        if (url.parameters.contains(name) && !isPlainSegment(url.parameters.value(name)))
            return refuse(
                refusal, QStringLiteral("%1: parameter %2 is not a plain identifier").arg(url.command, name));
    }
    return url;
}

std::optional<bool> XCallbackUrl::flag(const QString &name) const
{
    const auto found = parameters.constFind(name);
    if (found == parameters.constEnd())
        return std::nullopt;
    if (found->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (found->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other text, such as "1", gives none just as a missing parameter does.
    return std::nullopt;
}

std::optional<QString> XCallbackUrl::value(const QString &name) const
{
    const auto found = parameters.constFind(name);
    if (found == parameters.constEnd())
        return std::nullopt;
    // A parameter present without a value gives an empty string, which differs from none.
    return *found;
}
