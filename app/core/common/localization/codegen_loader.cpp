/*
 * Serves translation tables from embedded JSON through a mutex-guarded cache shared by the whole
 * process. Only exact supported codes pass: "de" is looked up, while "de_DE" gives none and has to
 * be resolved by the caller first.
 */
#include "core/common/localization/codegen_loader.h"

#include "core/common/localization/localization.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMutex>

std::optional<TranslationTable> CodegenLoader::load(const QString &path, const QString &locale)
{
    Q_UNUSED(path);
    return table(locale);
}

std::optional<TranslationTable> CodegenLoader::table(const QString &locale)
{
    if (!Localization::supportedLocales().contains(locale))
        return std::nullopt;

    static QMutex mutex;
    static QHash<QString, TranslationTable> cache;
    // Held through the parsing too, so that two threads asking first for the same language do not
    // both parse it.
    const QMutexLocker locker(&mutex);
    const auto cached = cache.constFind(locale);
    if (cached != cache.constEnd())
        return *cached;

    QFile file(QStringLiteral(":/translations/%1.json").arg(locale));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<TranslationTable> parsed = TranslationTable::fromJson(file.readAll());
    // A failed parse is not remembered; the next call reads the resource again.
    if (parsed)
        cache.insert(locale, *parsed);
    return parsed;
}
