/*
 * Checks that a language chosen through Localization reaches the preferences file through the
 * locale store and can be read back, and that a value of another type is ignored. The locale store
 * and the test share one PreferencesStore, so each sees what the other writes.
 */
#include "core/common/localization/localization.h"
#include "core/data/settings/preferences_locale_store.h"
#include "core/data/settings/preferences_store.h"
#include "support/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <gtest/gtest.h>

namespace {

// A file that is missing or can't be parsed gives an empty object, so a caller can keep polling.
QJsonObject fileContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(PreferencesLocaleStore, TheChosenLanguageIsKeptUnderTheSharedKey)
{
    testing_support::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    const std::shared_ptr<PreferencesStore> preferences =
        testing_support::await(PreferencesStore::open(path));
    auto store = std::make_shared<PreferencesLocaleStore>(preferences);
    EXPECT_FALSE(store->savedLocale());

    Localization::init(store, QStringLiteral("fr_FR"));
    EXPECT_EQ(Localization::locale(), QStringLiteral("fr"));
    Localization::setLocale(QStringLiteral("uk"));
    EXPECT_EQ(preferences->textValue(QStringLiteral("locale")), QStringLiteral("uk"));
    // The file may lag behind the value in memory, so it is polled.
    EXPECT_TRUE(testing_support::waitUntil([&path] {
        return fileContent(path).value(QStringLiteral("locale")).toString() == QLatin1String("uk");
    }));
    EXPECT_EQ(store->savedLocale(), QStringLiteral("uk"));

    // A value of another kind under the key counts as no choice.
    testing_support::await(preferences->setBool(QStringLiteral("locale"), true));
    EXPECT_FALSE(store->savedLocale());
    Localization::init(store, QStringLiteral("de_DE"));
    EXPECT_EQ(Localization::locale(), QStringLiteral("de"));

    // Localization is global: this replaces the store built on the temporary folder.
    Localization::init(nullptr, QStringLiteral("en_US"));
}

} // namespace
