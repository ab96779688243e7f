/*
 * Checks the translation tables themselves and the Localization functions that read them. The
 * table tests use English as the reference and walk each supported language's JSON entries beside
 * it, with ICU saying which plural forms a language needs. The other tests set a locale, then
 * compare what translate and translatePlural return, or follow the chosen locale through its store
 * and change signal. Localization holds one current locale for the whole process, so tests that
 * change it put English back afterwards.
 */
#include "core/common/localization/codegen_loader.h"
#include "core/common/localization/locale_store.h"
#include "core/common/localization/localization.h"
#include "core/common/localization/localization_notifier.h"

#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <functional>
#include <memory>

namespace {

// Returns a set, so a translation may reorder or repeat its placeholders. The name may be empty,
// which makes the bare count marker match too: "{} until {date}" gives "{}" and "{date}". Digits
// are outside the pattern, so "{0}" is not found.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\{[A-Za-z_]*\})"));
    QSet<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// The plural categories ICU defines for a language.
QSet<QString> icuCategories(const QString &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // forLocale and getKeywords both hand over objects the caller must delete, hence the two
    // unique_ptrs.
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(locale.toLatin1().constData()), status));
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    QSet<QString> categories;
    // next returns null after the last keyword, which ends the loop.
    while (const char *keyword = keywords->next(nullptr, status))
        categories.insert(QString::fromLatin1(keyword));
    return categories;
}

// Compares one language's entry with the English one; reports what is missing or different.
void compareEntry(const QString &locale, const QString &key, const QJsonValue &english,
                  const QJsonValue &entry, const QSet<QString> &categories)
{
    SCOPED_TRACE(QString(locale + QLatin1Char(' ') + key).toStdString());
    // A failed ASSERT leaves only this call, so the caller still goes on to the next key and one
    // run reports all the broken entries it reaches.
    ASSERT_FALSE(entry.isUndefined()) << "missing";
    if (english.isString()) {
        ASSERT_TRUE(entry.isString());
        EXPECT_FALSE(entry.toString().isEmpty());
        EXPECT_EQ(placeholders(entry.toString()), placeholders(english.toString()));
    } else if (TranslationTable::isPluralGroup(english)) {
        // Plural groups and named groups are both JSON objects. The plural case has to be tested
        // first, because its forms may differ from the English ones while a named group must have
        // the same keys.
        ASSERT_TRUE(TranslationTable::isPluralGroup(entry)) << "not a plural group";
        const QJsonObject forms = entry.toObject();
        const QStringList found = forms.keys();
        // The sets must be equal, so a form too many fails as well as one too few. ICU data that
        // gives a language another category makes this fail until the table has that form.
        EXPECT_EQ(QSet<QString>(found.begin(), found.end()), categories);
        // The English "other" form sets the rule for all forms. If it holds "{}", a "one" form
        // that writes out the number instead of using "{}" fails.
        const QSet<QString> expected =
            placeholders(english.toObject().value(QLatin1String("other")).toString());
        for (auto it = forms.constBegin(); it != forms.constEnd(); ++it)
            EXPECT_EQ(placeholders(it.value().toString()), expected) << it.key().toStdString();
    } else {
        ASSERT_TRUE(entry.isObject() && !TranslationTable::isPluralGroup(entry)) << "not a named group";
        const QJsonObject group = english.toObject();
        // Nested keys are joined with dots, so the entry no_folder inside file_folder is reported
        // as file_folder.no_folder. This is also the form in which translate takes them.
        for (auto it = group.constBegin(); it != group.constEnd(); ++it)
            compareEntry(locale, key + QLatin1Char('.') + it.key(), it.value(),
                         entry.toObject().value(it.key()), categories);
        // The loop follows the English keys and would not notice others. Once each English key is
        // found, equal sizes mean there are no extra ones.
        EXPECT_EQ(entry.toObject().size(), group.size()) << "extra keys in the group";
    }
}

class LocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets an empty store of its own, so no saved choice from an earlier test can
        // win over the device language en_US.
        Localization::init(std::make_shared<InMemoryLocaleStore>(), QStringLiteral("en_US"));
    }
    void TearDown() override { Localization::init(nullptr, QStringLiteral("en_US")); }
};

TEST(TranslationTables, EveryTableHoldsEveryKeyWithItsPlaceholdersAndPluralCategories)
{
    const std::optional<TranslationTable> english = CodegenLoader::table(QStringLiteral("en"));
    ASSERT_TRUE(english);
    // The loops below run over the English entries, so an empty or cut-off English table would
    // pass without checking much. The lower bound catches that.
    EXPECT_GT(english->entries().size(), 600);
    for (const QString &locale : Localization::supportedLocales()) {
        const std::optional<TranslationTable> table = CodegenLoader::table(locale);
        ASSERT_TRUE(table) << locale.toStdString();
        // Asked once per language and handed down through the recursion, since the categories
        // depend on the language and not on the key.
        const QSet<QString> categories = icuCategories(locale);
        const QJsonObject entries = english->entries();
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            compareEntry(locale, it.key(), it.value(), table->entries().value(it.key()), categories);
        EXPECT_EQ(table->entries().size(), entries.size()) << locale.toStdString() << " has extra keys";
    }
}

// The German table speaks to the user with "du" throughout: no formal "Sie", "Ihr", "Ihnen".
TEST(TranslationTables, TheGermanTableAddressesTheUserInOneVoice)
{
    const std::optional<TranslationTable> german = CodegenLoader::table(QStringLiteral("de"));
    ASSERT_TRUE(german);
    // "Sie" starting a sentence may be "they"; inside a sentence, and every capitalised "Ihr…", is
    // the formal address.
    static const QRegularExpression formal(
        QStringLiteral(R"((?<![.!?:]\s)(?<!^)\bSie\b|\bIhr(e|en|em|er|es)?\b|\bIhnen\b)"));
    // A lambda cannot name itself, so it is kept in a std::function that it captures by reference
    // and calls for nested values.
    const std::function<void(const QString &, const QJsonValue &)> check = [&](const QString &key,
                                                                               const QJsonValue &value) {
        // Named groups and plural groups are both objects, so this one branch reaches the texts of
        // either kind.
        if (value.isObject()) {
            const QJsonObject group = value.toObject();
            for (auto it = group.constBegin(); it != group.constEnd(); ++it)
                check(key + QLatin1Char('.') + it.key(), it.value());
            return;
        }
        // "Bitte warten Sie" matches, while "Fertig. Sie sind da" does not, because a full stop
        // and one whitespace character come before the word. A text that begins with "Sie" is let
        // through as well. Matching is case-sensitive, so the informal "ihr" passes.
        EXPECT_FALSE(formal.match(value.toString()).hasMatch())
            << key.toStdString() << ": " << value.toString().toStdString();
    };
    const QJsonObject entries = german->entries();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        check(it.key(), it.value());
}

// The message after an import has started tells all five things in every language: the data comes
// with the next sync, into its own category; the old Vorn Box becomes a project of its own;
// completed tasks and projects do not come; the data can be moved once the import is done.
TEST(TranslationTables, TheImportStartedMessageTellsItsFivePointsInEveryLanguage)
{
    // A full stop counts only before whitespace or at the end of the text, so one inside a version
    // number such as 2.12 does not split a sentence. The Japanese full stop needs no space after
    // it. Question and exclamation marks do not count as ends.
    static const QRegularExpression sentenceEnd(QStringLiteral(R"(\.(\s+|$)|。)"));
    for (const QString &locale : Localization::supportedLocales()) {
        SCOPED_TRACE(locale.toStdString());
        const QString message =
            CodegenLoader::table(locale)->entry(QStringLiteral("import_started_message")).toString();
        EXPECT_TRUE(message.contains(QLatin1String("Vorn Box")));
        // The last full stop leaves an empty piece behind it, which has to be skipped: "A. B."
        // counts as two sentences, not three.
        QStringList sentences = message.split(sentenceEnd, Qt::SkipEmptyParts);
        EXPECT_EQ(sentences.size(), 5) << message.toStdString();
    }
}

TEST(TranslationTables, LoaderHasOnlyTheSupportedLanguages)
{
    // Lists are compared with their order, so moving a language in supportedLocales fails here
    // too.
    EXPECT_EQ(Localization::supportedLocales(),
              QStringList({ "en", "de", "fr", "it", "es", "pt", "ja", "ru", "uk" }));
    EXPECT_TRUE(CodegenLoader::load(QStringLiteral("assets/translations"), QStringLiteral("uk")));
    EXPECT_FALSE(CodegenLoader::load(QStringLiteral("assets/translations"), QStringLiteral("zh")));
    // Tables are found by the bare language. A device name with a region has to go through
    // resolveLocale first, which turns "de_DE" into "de".
    EXPECT_FALSE(CodegenLoader::table(QStringLiteral("en_US")));
}

TEST_F(LocalizationTest, PluralFormsFollowTheLanguagesRules)
{
    struct Case
    {
        const char *locale;
        std::array<const char *, 8> categories; // for 0, 1, 2, 5, 11, 21, 22, 101
    };
    const std::array<qint64, 8> counts = { 0, 1, 2, 5, 11, 21, 22, 101 };
    // The counts are picked where the rules part. French puts 0 under "one", English does not. In
    // Russian and Ukrainian the last digit decides, except for the teens: 21 and 101 are "one" and
    // 22 is "few", but 11 is "many". Japanese has a single form.
    const Case cases[] = {
        { "en", { "other", "one", "other", "other", "other", "other", "other", "other" } },
        { "de", { "other", "one", "other", "other", "other", "other", "other", "other" } },
        { "fr", { "one", "one", "other", "other", "other", "other", "other", "other" } },
        { "ru", { "many", "one", "few", "many", "many", "one", "few", "one" } },
        { "uk", { "many", "one", "few", "many", "many", "one", "few", "one" } },
        { "ja", { "other", "other", "other", "other", "other", "other", "other", "other" } },
    };
    for (const Case &c : cases) {
        const QString locale = QString::fromLatin1(c.locale);
        Localization::setLocale(locale);
        // The expected text is built from the table's own form, so rewording task_count does not
        // break this loop; only a wrong choice of form or a wrong count does.
        const QJsonObject forms =
            CodegenLoader::table(locale)->entry(QStringLiteral("task_count")).toObject();
        for (std::size_t i = 0; i < counts.size(); ++i) {
            SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(counts[i]));
            const QString category = QString::fromLatin1(c.categories[i]);
            EXPECT_EQ(Localization::pluralCategory(locale, counts[i]), category);
            // QString::number writes no digit grouping. That is enough here because the counts
            // stay below 1000; grouped numbers are checked further down with 35000.
            const QString expected =
                forms.value(category).toString().replace(QLatin1String("{}"), QString::number(counts[i]));
            EXPECT_EQ(translatePlural(QStringLiteral("task_count"), counts[i]), expected);
        }
    }
    // Fixed texts from here on. The loop above takes its expectation from the same table, so it
    // could not tell if two forms were swapped there.
    Localization::setLocale(QStringLiteral("en"));
    EXPECT_EQ(translatePlural(QStringLiteral("task_count"), 1), QStringLiteral("1 task"));
    EXPECT_EQ(translatePlural(QStringLiteral("task_count"), 21), QStringLiteral("21 tasks"));
    Localization::setLocale(QStringLiteral("ru"));
    EXPECT_EQ(translatePlural(QStringLiteral("task_count"), 21), QStringLiteral("21 задача"));
    EXPECT_EQ(translatePlural(QStringLiteral("task_count"), 22), QStringLiteral("22 задачи"));
    EXPECT_EQ(translatePlural(QStringLiteral("task_count"), 11), QStringLiteral("11 задач"));

    // Large counts with the language's digit grouping.
    for (const auto &[locale, expected] : { std::pair { "en", QStringLiteral("35,000 tasks") },
                                            std::pair { "de", QStringLiteral("35.000 Aufgaben") } }) {
        Localization::setLocale(QString::fromLatin1(locale));
        EXPECT_EQ(translatePlural(QStringLiteral("task_count"), 35000), expected) << locale;
    }
    Localization::setLocale(QStringLiteral("en"));
}

TEST_F(LocalizationTest, NamedArgumentsFillThePlaceholders)
{
    // Arguments are named without braces: "version" fills "{version}" in the text.
    EXPECT_EQ(translate(QStringLiteral("update_available"),
                        { { QStringLiteral("version"), QStringLiteral("2.12.0") } }),
              QStringLiteral("An update to version 2.12.0 is available"));
    EXPECT_EQ(translate(QStringLiteral("cancel_task_error"),
                        { { QStringLiteral("parent_name"), QStringLiteral("Home") } }),
              QStringLiteral("This task is nested into a project which has been cancelled too. In order to "
                             "activate please move "
                             "it into active project or re-activate \"Home\""));
    EXPECT_EQ(translate(QStringLiteral("last_synced"),
                        { { QStringLiteral("date"), QStringLiteral("3/4/2025") },
                          { QStringLiteral("time"), QStringLiteral("9:15") } }),
              QStringLiteral("Last synced: 3/4/2025 9:15"));
    // Plural texts take the count and the named arguments together.
    EXPECT_EQ(translatePlural(QStringLiteral("deadline_title_format"), 3,
                              { { QStringLiteral("date"), QStringLiteral("May 1") } }),
              QStringLiteral("3 repetitions until May 1"));
    // An argument that itself holds braces is inserted as it is, never substituted again.
    EXPECT_EQ(translatePlural(QStringLiteral("deadline_title_format"), 3,
                              { { QStringLiteral("date"), QStringLiteral("{} {date}") } }),
              QStringLiteral("3 repetitions until {} {date}"));
    // A placeholder without an argument stays visible.
    EXPECT_EQ(translate(QStringLiteral("last_synced_today")), QStringLiteral("Last synced: today {time}"));
}

TEST_F(LocalizationTest, UnknownKeysShowAsThemselves)
{
    EXPECT_EQ(translate(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
    EXPECT_EQ(translatePlural(QStringLiteral("no_such_plural"), 3), QStringLiteral("no_such_plural"));
    EXPECT_EQ(translate(QStringLiteral("file_folder.no_folder")), QStringLiteral("No folder"));
    // When a dotted key leads nowhere, the whole key comes back and not just its last part.
    EXPECT_EQ(translate(QStringLiteral("file_folder.no_such_entry")),
              QStringLiteral("file_folder.no_such_entry"));
    // A key that names a group has no text of its own, so it is treated like an unknown key.
    EXPECT_EQ(translate(QStringLiteral("file_folder")), QStringLiteral("file_folder"));
    Localization::setLocale(QStringLiteral("de"));
    EXPECT_EQ(translate(QStringLiteral("tray_exit")), QStringLiteral("Beenden"));
    EXPECT_EQ(translate(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
}

TEST(LocaleResolution, DeviceLanguagesOutsideTheNineFallBackToEnglish)
{
    // Both "_" and "-" may separate the region, and the region itself is dropped: "pt_BR" gives
    // "pt". An empty name and the "C" locale end up at English like any language without a table.
    const std::pair<const char *, const char *> cases[] = {
        { "de_DE", "de" }, { "pt_BR", "pt" }, { "uk_UA", "uk" }, { "ja", "ja" }, { "fr-CA", "fr" },
        { "zh_CN", "en" }, { "pl_PL", "en" }, { "", "en" },      { "C", "en" },
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(Localization::resolveLocale(QString::fromLatin1(name)), QString::fromLatin1(expected))
            << name;
}

TEST(LocaleResolution, TheChosenLocaleIsSavedAndRestoredAtTheNextStart)
{
    // The same store object goes into both init calls below and so stands for what is kept between
    // two runs of the program.
    auto store = std::make_shared<InMemoryLocaleStore>();
    Localization::init(store, QStringLiteral("it_IT"));
    EXPECT_EQ(Localization::locale(), QStringLiteral("it"));
    EXPECT_FALSE(store->savedLocale()) << "the device language is not a choice";

    // The spy is created after init, so it counts only what the setLocale calls send. Choosing
    // "it" again must send nothing, which leaves one signal, for "ja".
    QSignalSpy changes(&LocalizationNotifier::instance(), &LocalizationNotifier::localeChanged);
    Localization::setLocale(QStringLiteral("it"));
    EXPECT_FALSE(store->savedLocale()) << "choosing the current language changes nothing";
    Localization::setLocale(QStringLiteral("ja"));
    EXPECT_EQ(store->savedLocale(), QStringLiteral("ja"));
    // Must be an ASSERT, because the next line reads the first recorded signal and there has to be
    // one.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toString(), QStringLiteral("ja"));

    // Next start: the saved choice wins over the device language.
    Localization::init(store, QStringLiteral("de_DE"));
    EXPECT_EQ(Localization::locale(), QStringLiteral("ja"));
    EXPECT_EQ(translate(QStringLiteral("yes")), QStringLiteral("はい"));

    // The early load for the first launch uses the device language and leaves the choice alone.
    Localization::useDeviceLocale(QStringLiteral("es_ES"));
    // The active language and the saved one now differ on purpose: "es" is shown, while "ja" stays
    // in the store for a later init.
    EXPECT_EQ(Localization::locale(), QStringLiteral("es"));
    EXPECT_EQ(store->savedLocale(), QStringLiteral("ja"));

    // This test has no fixture to clean up after it, so it drops its store and goes back to
    // English itself.
    Localization::init(nullptr, QStringLiteral("en_US"));
}

} // namespace
