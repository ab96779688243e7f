/*
 * Decides whether a built-in object's stored title is still one of its default names and, if so,
 * gives the name in the current language instead. The default names of all supported languages
 * whose tables load are gathered on first use into one table keyed by uuid, which then stays for
 * the life of the program. Each lookup finds the entry by uuid and tests the stored title against
 * that entry's names. A uuid or a title the table does not know leaves the stored title as it is.
 */
#include "core/domain/util/system_object_titles.h"

#include "core/common/localization/codegen_loader.h"
#include "core/common/localization/localization.h"

#include <QtCore/QHash>
#include <QtCore/QJsonValue>
#include <QtCore/QSet>

namespace {

struct Defaults
{
    // The translation key, translated anew at each call so that the name follows the current
    // language.
    QString key;
    QSet<QString> names; // the default name in every interface language
};

// By uuid; read once from every language's table.
const QHash<QString, Defaults> &defaults()
{
    // Built by the first call that gets this far; C++ lets one thread build a local static while
    // others wait.
    static const QHash<QString, Defaults> table = [] {
        static constexpr std::pair<const char *, const char *> keys[] = {
            { "vorn_box", "vorn_box_title" },
            { "1_step_actions", "one_step_actions" },
            { "work", "my_work_category" },
            { "personal", "personal_category" },
            { "learning", "learning_category" },
            { "priority", "priority_context" },
            { "priority1", "priority1_context" },
            { "priority2", "priority2_context" },
            { "priority3", "priority3_context" },
            { "priority4", "priority4_context" },
            { "color", "color_context" },
            { "red", "red_context" },
            { "purple", "purple_context" },
            { "deep_purple", "deep_purple_context" },
            { "blue", "blue_context" },
            { "aqua", "aqua_context" },
            { "light_green", "light_green_context" },
            { "gold", "gold_context" },
            { "orange", "orange_context" },
            { "brown", "brown_context" },
            { "grey", "grey_context" },
            { "morning", "morning_context" },
            { "evening", "evening_context" },
            { "home", "home_context" },
            { "office", "office_context" },
        };
        QList<TranslationTable> tables;
        // A language whose table does not load is left out, so its default names then count as
        // names the user gave.
        for (const QString &locale : Localization::supportedLocales())
            if (const std::optional<TranslationTable> loaded = CodegenLoader::table(locale))
                tables.append(*loaded);
        QHash<QString, Defaults> result;
        for (const auto &[uuid, key] : keys) {
            Defaults entry { QString::fromLatin1(key), {} };
            for (const TranslationTable &table : tables) {
                const QJsonValue name = table.entry(entry.key);
                if (name.isString())
                    entry.names.insert(name.toString());
            }
            result.insert(QString::fromLatin1(uuid), std::move(entry));
        }
        return result;
    }();
    return table;
}

} // namespace

QString SystemObjectTitles::shown(const QString &uuid, const QString &storedTitle)
{
    // User objects have random uuids of 36 characters; the built-in ones are short words.
    if (uuid.size() > 16)
        return storedTitle;
    // For example, "work" finds the key "my_work_category", which is translated only if the stored
    // title equals one of the collected names exactly, case included.
    const auto found = defaults().constFind(uuid);
    if (found == defaults().constEnd() || !found->names.contains(storedTitle))
        return storedTitle;
    return translate(found->key);
}
