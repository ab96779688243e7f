// The preferences file as it may be found on disk: opened, read under its own keys as every kind,
// and changed once (which writes the file back).
#include "core/data/settings/preferences_store.h"
#include "fuzz_support.h"
#include "support/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace {

// Set once at start-up; each input truncates and rewrites the same file.
QString path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    path = fuzz::scratchFolder() + QStringLiteral("/preferences.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents = fuzz::bytes(data, size);
    {
        // The inner block closes the file, which flushes it, before the store opens the same path.
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    // These three keep the list from being empty when the contents are no JSON object, so
    // constLast() below has a key to write.
    QStringList keys = { QStringLiteral("AppLanguage"), QStringLiteral("ThemeMode"), QStringLiteral("") };
    keys += QJsonDocument::fromJson(contents).object().keys();
    fuzz::acceptOrRefuse([&] {
        const std::shared_ptr<PreferencesStore> store = testing_support::await(PreferencesStore::open(path));
        for (const QString &key : std::as_const(keys)) {
            // Every read has its own guard, so a value refused as one kind is still read as the
            // others.
            fuzz::acceptOrRefuse([&] { store->boolValue(key); });
            fuzz::acceptOrRefuse([&] { store->intValue(key); });
            fuzz::acceptOrRefuse([&] { store->textValue(key); });
        }
        // The size decides whether to write: 8 bytes do, 9 do not.
        if (size % 4 == 0) {
            testing_support::await(store->setText(keys.constLast(), QStringLiteral("value")));
            fuzz::require(store->textValue(keys.constLast()) == QStringLiteral("value"));
        }
    });
    PreferencesStore::takeSetAsideFiles();
    // Otherwise this file would still be there for the next input.
    QFile::remove(path + QStringLiteral(".bad"));
    return 0;
}
