#include "core/domain/reads/search_index_entry.h"

QString SearchIndexEntry::lower(QString text)
{
    // Qt lowers an unshared text in place.
    return std::move(text).toLower();
}
