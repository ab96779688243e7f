#pragma once

#include "core/domain/model/qv_object.h"
#include "core/domain/util/sync_fields_handler_mixin.h"

#include <QtCore/QString>

#include <optional>

// The steps the context and folder save use cases share.
namespace object_save_steps {

// The stored parent of a picked parent row: the picker's no-parent rows ("no_context", the empty
// uuid) stand for none.
inline std::optional<QString> storedParent(const std::optional<QString> &parentUuid)
{
    if (!parentUuid || parentUuid->isEmpty() || *parentUuid == QLatin1String("no_context"))
        return std::nullopt;
    return parentUuid;
}

inline std::optional<QString> trimmedMemo(const std::optional<QString> &memo)
{
    if (!memo)
        return std::nullopt;
    return memo->trimmed();
}

// Sets the edited fields on `object` and records its changed fields against `stored` (the object
// as loaded; none for a new one). Returns false when the object reached the server, or has changes waiting to
// go there, and nothing changed: such an object is left as it is, since writing it again would upload a stale
// whole record.
inline bool applyEdit(QVObject &object, const QVObject *stored, const QString &title,
                      const std::optional<QString> &memo, const std::optional<QString> &parentUuid,
                      bool isFavorite, const QDateTime &now)
{
    const QString newTitle = title.trimmed();
    const std::optional<QString> newMemo = trimmedMemo(memo);
    const std::optional<QString> newParent = storedParent(parentUuid);
    SyncFields changed;
    if (stored) {
        const QVObject &before = *stored;
        changed = SyncFieldsHandlerMixin::prepareSyncFieldsFor(
            before, { .title = newTitle, .memo = newMemo, .parent = newParent, .favorite = isFavorite });
        const bool tracked = before.isSynced || !before.syncFields.isEmpty();
        if (tracked && changed.isEmpty())
            return false;
    }
    object.title = newTitle;
    object.memo = newMemo;
    object.parentUuid = newParent;
    object.isFavorite = isFavorite;
    object.changedDate = now;
    object.isSynced = false;
    object.syncFields = changed;
    return true;
}

} // namespace object_save_steps
