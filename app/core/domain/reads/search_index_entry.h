#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QString>

// What matching needs of one searchable object: its kind and uuid, and its title and memo already
// in lower case (an object without memo has an empty one), so a keystroke compares text only.
struct SearchIndexEntry
{
    QVObjectType kind = QVObjectType::task;
    QString uuid;
    QString title;
    QString memo;

    // `text` in lower case as QString::toLower gives it, in place when `text` is not shared.
    static QString lower(QString text);

    // A hit when the title or the memo contains `lowerText`; `lowerText` is never empty.
    bool matches(const QString &lowerText) const
    {
        return title.contains(lowerText) || (!memo.isEmpty() && memo.contains(lowerText));
    }
};

using SearchIndex = QList<SearchIndexEntry>;
