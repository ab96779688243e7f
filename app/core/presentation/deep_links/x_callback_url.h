#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// A link from another program, quorvel://command?name=value&…, checked before anything acts on it:
// the scheme is "quorvel", the command (the host, in lower case) is one the application knows, the
// query values are form-decoded ("+" is a space, then percent-decoding), and a "uuid", "projectUuid"
// or "contextUuid" is one plain path segment. Anything else is refused as a whole.
struct XCallbackUrl
{
    static constexpr qsizetype maxLength = 64 * 1024;

    QString command;
    QMap<QString, QString> parameters;

    // The commands links may carry.
    static const QStringList &commands();

    // The link, or none with `refusal` naming the reason by command and parameter name only (the
    // values are never repeated: they come from outside).
    static std::optional<XCallbackUrl> parse(const QString &text, QString *refusal = nullptr);
    // Whether a text is a non-empty single segment without "/", "?", "#", "%" or control characters.
    static bool isPlainSegment(const QString &text);

    // The parameter read as a boolean: "true" or "false" in any letter case; anything else is none.
    std::optional<bool> flag(const QString &name) const;
    std::optional<QString> value(const QString &name) const;
};
