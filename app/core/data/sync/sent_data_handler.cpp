/*
 * Decides which uploaded objects can be flagged as synchronised. The uuids named in the reply are
 * gathered first; then one transaction goes through the batch kind by kind, reads the stored
 * copies, compares them with what was sent and flags the matches in one call per kind. Events skip
 * the comparison.
 */
#include "core/data/sync/sent_data_handler.h"

#include "core/data/api/wire_mappers.h"
#include "core/data/datasource/data_source.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace {

// The record as the writer sends it with every field, so that two versions compare whole.
template<typename Object> QByteArray fullRecordOf(Object object)
{
    // The parameter is a copy, so clearing it leaves the caller's object as it was. Types without
    // syncFields skip this at compile time.
    if constexpr (requires { object.syncFields; })
        object.syncFields.clear();
    return wire_mappers::toJson(object).toJson();
}

// Whether the stored object is still the one that was sent. The change dates have whole seconds,
// so a second edit in the same second keeps the date: the record itself and the set of changed
// fields tell whether anything moved since the body was read.
template<typename Object> bool unchangedSinceSent(const Object &stored, const Object &sent)
{
    // The cheapest test comes first. Dates of 10:00:05.200 and 10:00:05.000 count as equal here.
    if (stored.changedDate.toSecsSinceEpoch() != sent.changedDate.toSecsSinceEpoch())
        return false;
    if constexpr (requires { stored.syncFields; }) {
        // A field changed and then changed back leaves the record equal; a set that gained that
        // field still reveals the edit.
        if (stored.syncFields != sent.syncFields)
            return false;
    }
    return fullRecordOf(stored) == fullRecordOf(sent);
}

// With A, B and C sent, B named in the reply and C edited meanwhile, only A is flagged. Parameters
// are taken by value so that they live in the coroutine's frame across its suspensions.
template<typename Object>
QCoro::Task<> markAccepted(QList<Object> objects, QVObjectType kind, QSet<QString> excluded,
                           std::shared_ptr<DataSource> source)
{
    QStringList sent;
    for (const Object &object : std::as_const(objects)) {
        if (!excluded.contains(object.uuid))
            sent.append(object.uuid);
    }
    const QHash<QString, Object> stored = co_await source->template getObjectsByUuid<Object>(sent);
    QStringList accepted;
    for (const Object &object : std::as_const(objects)) {
        const auto found = stored.constFind(object.uuid);
        // An object no longer in the store is missing from the hash and is passed over; this test
        // must come before the dereference.
        if (found != stored.constEnd() && !excluded.contains(object.uuid) &&
            unchangedSinceSent(*found, object))
            accepted.append(object.uuid);
    }
    if (!accepted.isEmpty())
        co_await source->setSyncFlag(true, kind, accepted);
}

} // namespace

SentDataHandler::SentDataHandler(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<> SentDataHandler::sentData(SentDataBatch batch, QJsonValue reply)
{
    QSet<QString> excluded;
    const QJsonObject object = reply.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            continue;
        // The member's name plays no part: a uuid listed under any array is excluded for every
        // kind that is compared.
        for (const QJsonValue &element : it.value().toArray()) {
            const QJsonObject entry = element.toObject();
            // Entries without a uuid are ignored. Going through QVariant turns a numeric uuid such
            // as 12 into "12", where QJsonValue::toString would give empty text.
            if (element.isObject() && entry.contains(QStringLiteral("uuid")))
                excluded.insert(entry.value(QStringLiteral("uuid")).toVariant().toString());
        }
    }
    co_await m_dataSource->transaction(DataSource::TransactionAction(
        [batch = std::move(batch), excluded](std::shared_ptr<DataSource> source) {
            // mark copies its arguments into its own frame, so it does not depend on the lambda's
            // captures while suspended.
            return mark(batch, excluded, std::move(source));
        }));
}

QCoro::Task<> SentDataHandler::mark(SentDataBatch batch, QSet<QString> excluded,
                                    std::shared_ptr<DataSource> source)
{
    co_await markAccepted(batch.folders, QVObjectType::folder, excluded, source);
    co_await markAccepted(batch.contexts, QVObjectType::context, excluded, source);
    co_await markAccepted(batch.projects, QVObjectType::project, excluded, source);
    co_await markAccepted(batch.tasks, QVObjectType::task, excluded, source);
    // For this kind setSyncFlag receives hashes in place of uuids.
    QStringList hashes;
    for (const QVEvent &event : std::as_const(batch.events))
        hashes.append(event.eventHash());
    if (!hashes.isEmpty())
        co_await source->setSyncFlag(true, QVObjectType::event, hashes);
    co_await markAccepted(batch.timings, QVObjectType::timing, excluded, source);
    co_await markAccepted(batch.checklists, QVObjectType::checklist, excluded, source);
    co_await markAccepted(batch.resources, QVObjectType::resource, excluded, source);
    co_await markAccepted(batch.fileFolders, QVObjectType::fileFolder, excluded, source);
}
