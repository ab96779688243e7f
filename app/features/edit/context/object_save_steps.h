#pragma once

#include "core/domain/model/qv_object.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/sync_fields_handler_mixin.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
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

// What an editor of a titled object with a parent of its own kind holds when it saves.
template<typename Object> struct EditRequest
{
    QString title;
    std::optional<QString> memo;
    std::optional<QString> parentUuid;
    bool isFavorite = false;
    std::optional<Object> edited; // none: a new object
};

// How one kind of object is made and stored.
template<typename Object> struct Storage
{
    std::function<Object(const QDateTime &now)> makeNew; // a new object with the kind's defaults
    std::function<QCoro::Task<qint64>(Repositories &, const Object &)> store; // gives the row id
    QVObjectType type;
    EventType creation; // announced for a new object
};

template<typename Object> struct SaveOutcome
{
    Object object;
    bool written = false;
};

// The write of `save` inside its transaction; a function of its own so that the request and the
// storage live in the coroutine's frame (a capturing coroutine lambda would keep them in the
// lambda, which the transaction may drop before the write ends).
template<typename Object>
QCoro::Task<> write(Repositories &tx, EditRequest<Object> request, Storage<Object> storage,
                    std::shared_ptr<SaveOutcome<Object>> outcome)
{
    const QDateTime now = co_await tx.clock().now();
    Object object = request.edited ? *request.edited : storage.makeNew(now);
    outcome->object = object;
    const QVObject *stored = request.edited ? &*request.edited : nullptr;
    if (!applyEdit(object, stored, request.title, request.memo, request.parentUuid, request.isFavorite, now))
        co_return;
    object.internalId = co_await storage.store(tx, object);
    outcome->object = object;
    outcome->written = true;
}

// Writes the request in one transaction (see applyEdit) and announces what was written; gives the
// saved object with its row id, or the edited one as it was when nothing had to be written.
template<typename Object>
QCoro::Task<Object> save(ObjectCommandDependencies commands, EditRequest<Object> request,
                         Storage<Object> storage)
{
    const bool isNew = !request.edited;
    const QVObjectType type = storage.type;
    const EventType creation = storage.creation;
    const auto outcome = std::make_shared<SaveOutcome<Object>>();
    co_await commands.transactions->transaction(
        TransactionRunner::Action([request, storage, outcome](Repositories &tx) {
            return write<Object>(tx, request, storage, outcome);
        }));
    if (outcome->written)
        commands.changes->notify(DataChange(type, outcome->object.uuid, isNew ? creation : EventType::none));
    co_return outcome->object;
}

} // namespace object_save_steps
