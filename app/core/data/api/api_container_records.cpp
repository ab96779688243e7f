/*
 * Converts the four container records between received JSON and the ordered JSON that is sent, and
 * compares them. Reading goes through the wire_reader helpers, one call for a key, into a local
 * record that is returned only when no read has thrown, so a caller never gets a half-filled one.
 * Writing builds the full object first and then passes it with the record's syncFields through
 * filtered(), which cuts it down for a partial update. A new field needs its line in fromJson,
 * toJson and operator== alike; nothing links the three, so a forgotten one still compiles.
 */
#include "core/data/api/api_container_records.h"

#include "core/data/api/repetition_record.h"
#include "core/data/api/wire_reader.h"

using namespace wire_reader;

namespace {

// Drops every key that a non-empty changed-field set does not name.
OrderedJsonObject filtered(OrderedJsonObject object, const SyncFields &syncFields)
{
    // An empty set means no restriction, not an empty result, so a record whose syncFields was
    // left alone is written whole.
    if (syncFields.isEmpty())
        return object;
    // Names must be spelled as the wire keys: with syncFields {"memo"} a task shrinks to its
    // "memo" key, and "uuid" goes too unless the set names it. A name that matches no key adds
    // nothing, so a set of such names alone leaves an empty object.
    for (const QString &key : object.keys()) {
        if (!syncFields.contains(key))
            object.remove(key);
    }
    // A named key whose value is absent stays in as null, so a cleared memo still shows in a
    // partial update.
    return object;
}

// A missing or null "repetition" gives nullopt before repetitionFromJson is called, so that parser
// is only handed an object that was there. ApiTask::toJson turns nullopt back into null.
std::optional<Repetition> readRepetition(const QJsonObject &json)
{
    const std::optional<QJsonObject> object = optionalObject(json, QStringLiteral("repetition"));
    if (!object)
        return std::nullopt;
    return repetitionFromJson(*object);
}

} // namespace

// ---- ApiTask

ApiTask ApiTask::fromJson(const QJsonObject &json)
{
    // Keys not named below are ignored and do not come back from toJson, so a record is not a
    // lossless copy of what was received.
    ApiTask record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.title = text(json, QStringLiteral("title"));
    record.memo = optionalText(json, QStringLiteral("memo"));
    record.state = integer(json, QStringLiteral("state"));
    record.type = integer(json, QStringLiteral("type"));
    // The elements stay raw JSON and are not checked by this code, so whoever reads contexts must
    // expect entries of other shapes.
    record.contexts = array(json, QStringLiteral("contexts"));
    record.status = integer(json, QStringLiteral("status"));
    record.repetition = readRepetition(json);
    record.parent = optionalText(json, QStringLiteral("parent"));
    // Dates stay text and are not parsed, so a malformed date does not fail here.
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    record.favorite = boolean(json, QStringLiteral("favorite"));
    // Tasks carry "image_id" where the other three kinds carry "icon_id".
    record.imageId = integer(json, QStringLiteral("image_id"));
    record.startDate = optionalText(json, QStringLiteral("start_date"));
    record.endDate = optionalText(json, QStringLiteral("end_date"));
    record.completionDate = optionalText(json, QStringLiteral("completion_date"));
    return record;
}

OrderedJsonObject ApiTask::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("memo"), memo);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("contexts"), contexts);
    json.insert(QStringLiteral("status"), status);
    // Both branches of the conditional must have one type, hence the explicit OrderedJsonValue
    // around each.
    json.insert(QStringLiteral("repetition"),
                repetition ? OrderedJsonValue(repetition_record::toJson(*repetition)) : OrderedJsonValue());
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("creation_date"), creationDate);
    json.insert(QStringLiteral("changed_date"), changedDate);
    json.insert(QStringLiteral("favorite"), favorite);
    json.insert(QStringLiteral("image_id"), imageId);
    json.insert(QStringLiteral("start_date"), startDate);
    json.insert(QStringLiteral("end_date"), endDate);
    json.insert(QStringLiteral("completion_date"), completionDate);
    // json must not be read after this line, as it is moved into filtered().
    return filtered(std::move(json), syncFields);
}

// Texts are compared as written: two spellings of the same instant, one ending in "Z" and one in
// "+00:00", make the records unequal. contexts is a JSON array, so the same contexts in another
// order also count as a difference.
bool ApiTask::operator==(const ApiTask &other) const
{
    return uuid == other.uuid && title == other.title && memo == other.memo && state == other.state &&
        type == other.type && contexts == other.contexts && status == other.status &&
        repetition == other.repetition && parent == other.parent && creationDate == other.creationDate &&
        changedDate == other.changedDate && favorite == other.favorite && imageId == other.imageId &&
        startDate == other.startDate && endDate == other.endDate && completionDate == other.completionDate;
}

// ---- ApiProject

ApiProject ApiProject::fromJson(const QJsonObject &json)
{
    // A project has no repetition, so a "repetition" key that arrives is dropped here.
    ApiProject record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.title = text(json, QStringLiteral("title"));
    record.memo = optionalText(json, QStringLiteral("memo"));
    record.state = integer(json, QStringLiteral("state"));
    record.type = integer(json, QStringLiteral("type"));
    record.contexts = array(json, QStringLiteral("contexts"));
    record.status = integer(json, QStringLiteral("status"));
    record.parent = optionalText(json, QStringLiteral("parent"));
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    record.favorite = boolean(json, QStringLiteral("favorite"));
    record.iconId = integer(json, QStringLiteral("icon_id"));
    record.startDate = optionalText(json, QStringLiteral("start_date"));
    record.endDate = optionalText(json, QStringLiteral("end_date"));
    record.completionDate = optionalText(json, QStringLiteral("completion_date"));
    return record;
}

// Naming "repetition" in syncFields has no effect, since the key is not in the object that
// filtered() receives.
OrderedJsonObject ApiProject::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("memo"), memo);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("contexts"), contexts);
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("creation_date"), creationDate);
    json.insert(QStringLiteral("changed_date"), changedDate);
    json.insert(QStringLiteral("favorite"), favorite);
    json.insert(QStringLiteral("icon_id"), iconId);
    json.insert(QStringLiteral("start_date"), startDate);
    json.insert(QStringLiteral("end_date"), endDate);
    json.insert(QStringLiteral("completion_date"), completionDate);
    return filtered(std::move(json), syncFields);
}

// changedDate takes part, so two copies that differ only in when they were changed are unequal.
bool ApiProject::operator==(const ApiProject &other) const
{
    return uuid == other.uuid && title == other.title && memo == other.memo && state == other.state &&
        type == other.type && contexts == other.contexts && status == other.status &&
        parent == other.parent && creationDate == other.creationDate && changedDate == other.changedDate &&
        favorite == other.favorite && iconId == other.iconId && startDate == other.startDate &&
        endDate == other.endDate && completionDate == other.completionDate;
}

// ---- ApiFolder

ApiFolder ApiFolder::fromJson(const QJsonObject &json)
{
    // A folder has no contexts and no start, end or completion date; these keys are ignored if
    // they arrive.
    ApiFolder record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.title = text(json, QStringLiteral("title"));
    record.memo = optionalText(json, QStringLiteral("memo"));
    record.state = integer(json, QStringLiteral("state"));
    record.type = integer(json, QStringLiteral("type"));
    record.status = integer(json, QStringLiteral("status"));
    record.parent = optionalText(json, QStringLiteral("parent"));
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    record.favorite = boolean(json, QStringLiteral("favorite"));
    record.iconId = integer(json, QStringLiteral("icon_id"));
    return record;
}

// A changed-field set made for another kind must fit this shorter key list: {"title",
// "start_date"} yields only "title".
OrderedJsonObject ApiFolder::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("memo"), memo);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("creation_date"), creationDate);
    json.insert(QStringLiteral("changed_date"), changedDate);
    json.insert(QStringLiteral("favorite"), favorite);
    json.insert(QStringLiteral("icon_id"), iconId);
    return filtered(std::move(json), syncFields);
}

// An absent memo and an empty one are different, because nullopt does not equal a QString, even an
// empty one. The same holds for parent.
bool ApiFolder::operator==(const ApiFolder &other) const
{
    return uuid == other.uuid && title == other.title && memo == other.memo && state == other.state &&
        type == other.type && status == other.status && parent == other.parent &&
        creationDate == other.creationDate && changedDate == other.changedDate &&
        favorite == other.favorite && iconId == other.iconId;
}

// ---- ApiContext

ApiContext ApiContext::fromJson(const QJsonObject &json)
{
    // The shortest of the four records: it lacks "status" as well as what a folder lacks.
    ApiContext record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.title = text(json, QStringLiteral("title"));
    record.memo = optionalText(json, QStringLiteral("memo"));
    record.state = integer(json, QStringLiteral("state"));
    record.type = integer(json, QStringLiteral("type"));
    record.parent = optionalText(json, QStringLiteral("parent"));
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    record.favorite = boolean(json, QStringLiteral("favorite"));
    record.iconId = integer(json, QStringLiteral("icon_id"));
    return record;
}

// A syncFields of {"status"} alone gives an empty object here, while for the other three kinds it
// gives that one key.
OrderedJsonObject ApiContext::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("memo"), memo);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("creation_date"), creationDate);
    json.insert(QStringLiteral("changed_date"), changedDate);
    json.insert(QStringLiteral("favorite"), favorite);
    json.insert(QStringLiteral("icon_id"), iconId);
    return filtered(std::move(json), syncFields);
}

// parent takes part, so a context moved under another parent is unequal to its earlier copy even
// when nothing else changed.
bool ApiContext::operator==(const ApiContext &other) const
{
    return uuid == other.uuid && title == other.title && memo == other.memo && state == other.state &&
        type == other.type && parent == other.parent && creationDate == other.creationDate &&
        changedDate == other.changedDate && favorite == other.favorite && iconId == other.iconId;
}
