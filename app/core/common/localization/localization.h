#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <memory>

class LocaleStore;

// Lookup of user-visible texts by key in the table of the current interface language.
// Named arguments replace the placeholders in braces ("{name}"); a plural key picks the text of the
// count's plural category (ICU plural rules of the current language) and replaces "{}" with the
// count. A key that the current table lacks is shown as the key itself (no other language is
// consulted).
//
// The interface languages are "en", "de", "fr", "it", "es", "pt", "ja", "ru" and "uk", in this
// order; a device language outside them falls back to "en". The language the user chooses is saved
// through a `LocaleStore` and restored by `init` at the next start.
class Localization
{
public:
    static QString text(const QString &key, const QVariantMap &arguments = {});
    static QString plural(const QString &key, qint64 count, const QVariantMap &arguments = {});

    // The current interface language ("en", "de", ...).
    static QString locale();
    // Switches to the supported language of `locale` (its language part; unsupported ones give
    // "en") and loads its table. When that differs from the current language, the choice is saved
    // in the locale store and `LocalizationNotifier::localeChanged` is emitted.
    static void setLocale(const QString &locale);

    // Start-up: takes `store` as the locale store and selects the saved locale, or, when none was
    // saved, the language of `deviceLocaleName` (for example "de_DE"). Nothing is saved.
    static void init(std::shared_ptr<LocaleStore> store, const QString &deviceLocaleName);
    // Loads the table of the device's language into the lookup without consulting or touching
    // the saved choice.
    static void useDeviceLocale(const QString &deviceLocaleName);

    static const QStringList &supportedLocales();
    static QString fallbackLocale() { return QStringLiteral("en"); }
    // The supported language for a locale text such as "pt_BR", "uk" or "zh-Hans"; "en" for a
    // language without a table.
    static QString resolveLocale(const QString &localeName);

    // The plural category ("one", "few", ...) that the rules of `locale` give for `count`.
    static QString pluralCategory(const QString &locale, qint64 count);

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
