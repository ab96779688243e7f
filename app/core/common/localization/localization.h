#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// Lookup of user-visible texts by key in the table of the current interface language.
// Named arguments replace the placeholders in braces ("{name}"); a plural key picks the text of the
// count's plural category and replaces "{}" with the count. A key that the current table lacks is
// shown as the key itself (no other language is consulted).
class Localization
{
public:
    static QString text(const QString &key, const QVariantMap &arguments = {});
    static QString plural(const QString &key, qint64 count, const QVariantMap &arguments = {});

    // The current interface language ("en", "de", ...).
    static QString locale();
    static void setLocale(const QString &locale);

private:
    Localization() = delete;
};

// Shorthands used by screens and formatters.
inline QString translate(const QString &key, const QVariantMap &arguments = {})
{
    return Localization::text(key, arguments);
}

inline QString translatePlural(const QString &key, qint64 count, const QVariantMap &arguments = {})
{
    return Localization::plural(key, count, arguments);
}
