#pragma once

#include "core/data/database/kept_table_read.h"

#include <QtCore/QStringList>

#include <memory>
#include <type_traits>

// A part of the data source's small reads kept across writes of tables they do not read (see
// KeptTableRead): what a list's first screen reads besides its tasks (badges, breadcrumbs, the
// list's order, its project), so that opening a list again after a write elsewhere runs none of
// them. Reads of many ids go through unkept: those of a whole list are large and seldom asked twice
// alike. Used on the thread that uses the data source only.
class KeptReads
{
public:
    // Reads of more ids than this are not kept.
    static constexpr qsizetype kMaxIds = 512;

    // One read of `tables` under `key`, which must name everything the read's result turns on;
    // kept only when `keepable`.
    template<typename T>
    KeptTableRead<T> read(const DbExecutor &executor, QString key, QStringList tables, bool keepable = true)
    {
        if (keepable && !m_kept)
            m_kept = std::make_shared<KeptAcrossWrites>(kEntries);
        return KeptTableRead<T>(keepable ? m_kept : nullptr, executor, std::move(key), std::move(tables));
    }

    // `ids` as a key's part, in their order. A text goes with its length, so that no two lists
    // give one key whatever their texts hold.
    template<typename List> static QString keyOf(const List &ids)
    {
        QString key;
        for (const auto &id : ids) {
            if constexpr (std::is_same_v<std::decay_t<decltype(id)>, QString>)
                key += QString::number(id.size()) + QLatin1Char(':') + id;
            else
                key += QString::number(id);
            key += QLatin1Char(',');
        }
        return key;
    }

private:
    // Several lists' reads of each kind.
    static constexpr qsizetype kEntries = 48;
    std::shared_ptr<KeptAcrossWrites> m_kept;
};
