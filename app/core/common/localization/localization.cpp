/*
 * Turns keys into texts of the current interface language, which lives in one mutex-guarded state
 * together with its table and the locale store. A lookup copies the table out under the lock, then
 * finds the entry and fills its placeholders without it; the key itself is the answer when no
 * usable entry exists. Every language change goes through one helper that replaces locale and
 * table together, and only an explicit choice is then saved and announced. The store has to be
 * handed over at start-up before a choice can be saved.
 */
#include "core/common/localization/localization.h"

#include "core/common/localization/codegen_loader.h"
#include "core/common/localization/locale_store.h"
#include "core/common/localization/localization_notifier.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <optional>

namespace {

struct State
{
    // Guards the fields below. It is not recursive, so code that holds it must not call anything
    // that locks it again.
    QMutex mutex;
    QString locale = Localization::fallbackLocale();
    std::optional<TranslationTable> table; // loaded on first lookup
    std::shared_ptr<LocaleStore> store;
};

State &state()
{
    // Built on first use, which the language makes safe for several threads at once.
    static State instance;
    return instance;
}

// The table of the current language, loading it on first use.
std::optional<TranslationTable> currentTable(QString *locale = nullptr)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    if (!s.table)
        s.table = CodegenLoader::table(s.locale);
    // Read under the same lock as the table, so that plural rules and number format belong to the
    // language of the returned texts.
    if (locale)
        *locale = s.locale;
    return s.table;
}

// Expects a resolved language. The table is loaded before the lock is taken, so lookups are not
// held up by parsing; if loading fails, the table stays empty and the next lookup tries again.
void select(const QString &locale)
{
    std::optional<TranslationTable> table = CodegenLoader::table(locale);
    State &s = state();
    const QMutexLocker locker(&s.mutex);
    s.locale = locale;
    s.table = std::move(table);
}

// Replaces "{name}" with the named argument and, for plural texts, "{}" with the count, in one pass,
// so that an argument value that itself contains braces is never substituted again. Placeholders
// without an argument stay as they are.
QString substitute(const QString &text, const QVariantMap &arguments, const std::optional<QString> &count)
{
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), position);
        if (open < 0)
            break;
        // The name ends at the first closing brace; an opening brace without one ends the loop,
        // and the rest is copied as it stands.
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        result += QStringView(text).mid(position, open - position);
        const QString name = text.mid(open + 1, close - open - 1);
        if (name.isEmpty() && count)
            result += *count;
        else if (!name.isEmpty() && arguments.contains(name))
            result += arguments.value(name).toString();
        else
            result += QStringView(text).mid(open, close - open + 1);
        // Continues behind the placeholder in the source text, not in the result: "{a} of {b}"
        // with a = "{b}" and b = "2" gives "{b} of 2".
        position = close + 1;
    }
    result += QStringView(text).mid(position);
    return result;
}

QString fromIcu(const icu::UnicodeString &text)
{
    // The ICU buffer is UTF-16 but need not end with a null, so the length is passed; the QString
    // takes its own copy.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString Localization::text(const QString &key, const QVariantMap &arguments)
{
    const std::optional<TranslationTable> table = currentTable();
    if (!table)
        return key;
    const QJsonValue entry = table->entry(key);
    // A plural or named group has no single text, so here it counts as missing.
    if (!entry.isString())
        return key;
    return substitute(entry.toString(), arguments, std::nullopt);
}

QString Localization::plural(const QString &key, qint64 count, const QVariantMap &arguments)
{
    QString locale;
    const std::optional<TranslationTable> table = currentTable(&locale);
    if (!table)
        return key;
    const QJsonValue entry = table->entry(key);
    // Counts read as numbers of the language: "35,000", "35.000".
    const QString groupedCount = QLocale(locale).toString(count);
    // A plain text also serves as a plural: it is used for every count, with "{}" filled in.
    if (entry.isString())
        return substitute(entry.toString(), arguments, groupedCount);
    if (!TranslationTable::isPluralGroup(entry))
        return key;
    const QJsonObject forms = entry.toObject();
    const QString category = pluralCategory(locale, count);
    // A group may leave out categories: if Russian gives "few" for 3 and the group lacks it,
    // "other" is used, which a plural group is sure to have.
    const QString form = forms.value(category).toString(forms.value(QLatin1String("other")).toString());
    return substitute(form, arguments, groupedCount);
}

QString Localization::locale()
{
    State &s = state();
    const QMutexLocker locker(&s.mutex);
    return s.locale;
}

void Localization::setLocale(const QString &locale)
{
    const QString resolved = resolveLocale(locale);
    // Read before the selection overwrites it; the comparison below decides whether to save and
    // announce.
    const QString previous = Localization::locale();
    select(resolved);
    if (resolved == previous)
        return;
    // The store is copied out so that saving and the signal run without the lock; a slot that
    // looks up a text would otherwise deadlock on it.
    std::shared_ptr<LocaleStore> store;
    {
        State &s = state();
        const QMutexLocker locker(&s.mutex);
        store = s.store;
    }
    if (store)
        store->saveLocale(resolved);
    Q_EMIT LocalizationNotifier::instance().localeChanged(resolved);
}

void Localization::init(std::shared_ptr<LocaleStore> store, const QString &deviceLocaleName)
{
    // Read before the pointer is moved into the state. A null store or an empty saved text leads
    // to the device language.
    const std::optional<QString> saved = store ? store->savedLocale() : std::nullopt;
    {
        State &s = state();
        const QMutexLocker locker(&s.mutex);
        s.store = std::move(store);
    }
    // Outside the block above, since selecting locks the same mutex.
    select(resolveLocale(saved && !saved->isEmpty() ? *saved : deviceLocaleName));
}

void Localization::useDeviceLocale(const QString &deviceLocaleName)
{
    select(resolveLocale(deviceLocaleName));
}

const QStringList &Localization::supportedLocales()
{
    static const QStringList locales = { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                         QStringLiteral("it"), QStringLiteral("es"), QStringLiteral("pt"),
                                         QStringLiteral("ja"), QStringLiteral("ru"), QStringLiteral("uk") };
    return locales;
}

QString Localization::resolveLocale(const QString &localeName)
{
    // Keeps what stands before the first "_" or "-": "pt_BR" gives "pt", and "zh-Hans" gives "zh",
    // which is unsupported and becomes "en". An empty name ends at "en" as well.
    const QString language =
        localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    return supportedLocales().contains(language) ? language : fallbackLocale();
}

QString Localization::pluralCategory(const QString &locale, qint64 count)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const icu::PluralRules>> cache;
    // A shared pointer keeps the rules alive after the lock is released, so selecting needs no
    // lock.
    std::shared_ptr<const icu::PluralRules> rules;
    {
        const QMutexLocker locker(&mutex);
        rules = cache.value(locale);
        if (!rules) {
            UErrorCode status = U_ZERO_ERROR;
            rules.reset(icu::PluralRules::forLocale(icu::Locale(locale.toLatin1().constData()), status));
            // A failure is not cached, so the next call tries ICU again.
            if (U_FAILURE(status) || !rules)
                return QStringLiteral("other");
            cache.insert(locale, rules);
        }
    }
    // ICU selects on 32-bit integers or doubles; larger counts take the double form instead of
    // being cut off.
    const icu::UnicodeString keyword = (count >= INT32_MIN && count <= INT32_MAX)
        ? rules->select(static_cast<int32_t>(count))
        : rules->select(static_cast<double>(count));
    return fromIcu(keyword);
}
