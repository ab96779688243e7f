#pragma once

#include "core/common/localization/translation_table.h"

#include <QtCore/QString>

#include <optional>

// The translation loader: hands out the compiled-in table of a supported interface language,
// looked up by the locale's text form ("en", "de", ...). The tables are Qt resources
// (":/translations/<language>.json"), parsed once on first use and kept for the whole run.
class CodegenLoader
{
public:
    // The table of `locale`, or none for a language without a table. `path` is ignored: every
    // table is compiled in.
    static std::optional<TranslationTable> load(const QString &path, const QString &locale);

    // The same lookup without the path.
    static std::optional<TranslationTable> table(const QString &locale);

private:
    CodegenLoader() = delete;
};
