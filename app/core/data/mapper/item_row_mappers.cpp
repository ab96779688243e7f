/*
 * Copies items between their row records and domain objects, in both directions except for
 * reminders, which are only read, and packs conversations into a single text column. Codes, flags
 * and times go through row_codes, so an enumeration code outside its list throws and no object is
 * returned. Reading a conversation starts with decodeResponses, which checks the text layer by
 * layer: Base64, UTF-8, JSON, then the shape of each exchange.
 */
#include "core/data/mapper/item_row_mappers.h"

#include "core/data/mapper/row_codes.h"
#include "core/data/mapper/row_errors.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_timing.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>

using namespace row_codes;

QVChecklist ChecklistMapper::fromDatabase(const DbChecklist &record)
{
    QVChecklist item;
    item.internalId = record.internalId;
    item.uuid = record.uuid;
    item.title = record.title;
    item.state = decode<QVObjectState>(record.state);
    item.parentUuid = record.parentId;
    item.changedDate = instant(record.changedDate);
    item.isSynced = flag(record.isSynced);
    item.taskDate = instant(record.taskDate);
    return item;
}

DbChecklist ChecklistMapper::toDatabase(const QVChecklist &item)
{
    DbChecklist record;
    record.uuid = item.uuid;
    record.title = item.title;
    record.state = encode(item.state);
    record.internalId = item.internalId;
    // The record gets a plain string here, so an item without a parent is written with an empty
    // one. Reading such a record back gives a parent that is present but empty, not an absent one.
    record.parentId = item.parentUuid.value_or(QString());
    record.changedDate = instantSeconds(item.changedDate);
    record.isSynced = flag(item.isSynced);
    record.taskDate = instantSeconds(item.taskDate);
    return record;
}

QVResource ResourceMapper::fromDatabase(const DbResource &record)
{
    // The constructor takes these four values; the rest are assigned afterwards, so the stored
    // uuid, state and change date replace whatever the constructor set.
    QVResource resource(decode<QVResourceType>(record.type), instant(record.creationDate), record.metadata,
                        record.parentId);
    resource.internalId = record.internalId;
    resource.uuid = record.uuid;
    resource.state = decode<QVObjectState>(record.state);
    resource.changedDate = instant(record.changedDate);
    resource.isSynced = flag(record.isSynced);
    return resource;
}

DbResource ResourceMapper::toDatabase(const QVResource &resource)
{
    DbResource record;
    record.internalId = resource.internalId;
    record.type = encode(resource.type);
    record.uuid = resource.uuid;
    record.metadata = resource.metaData;
    record.creationDate = instantSeconds(resource.creationDate);
    record.changedDate = instantSeconds(resource.changedDate);
    record.state = encode(resource.state);
    record.isSynced = flag(resource.isSynced);
    record.parentId = resource.fileFolderUuid;
    return record;
}

QVTiming TimingMapper::fromDatabase(const DbTiming &record)
{
    QVTiming timing(record.parentId, decode<QVObjectType>(record.parentType), instant(record.startDate));
    timing.internalId = record.internalId;
    timing.uuid = record.uuid;
    timing.stopDate = instant(record.stopDate);
    timing.state = decode<QVObjectState>(record.state);
    timing.changedDate = instant(record.changedDate);
    timing.isSynced = flag(record.isSynced);
    return timing;
}

DbTiming TimingMapper::toDatabase(const QVTiming &timing)
{
    DbTiming record;
    record.uuid = timing.uuid;
    record.internalId = timing.internalId;
    record.parentId = timing.parentUuid;
    record.parentType = encode(timing.parentType);
    record.isSynced = flag(timing.isSynced);
    record.startDate = instantSeconds(timing.startDate);
    record.stopDate = instantSeconds(timing.stopDate);
    record.state = encode(timing.state);
    record.changedDate = instantSeconds(timing.changedDate);
    return record;
}

QVEvent EventMapper::fromDatabase(const DbEvent &record)
{
    QVEvent event;
    event.internalId = record.internalId;
    event.objectUuid = record.objectUuid;
    event.type = decode<QVEventType>(record.eventType);
    // An event's date is a wall-clock value, so it is read with wallClock and written with
    // wallClockSeconds; pairing either with the instant functions would mix two conversions.
    event.date = wallClock(record.eventDate);
    event.isSynced = flag(record.isSynced);
    return event;
}

DbEvent EventMapper::toDatabase(const QVEvent &event)
{
    DbEvent record;
    record.internalId = event.internalId;
    // The row's uuid is computed from the event at each write. fromDatabase doesn't take it back
    // from the record, so a uuid already in a row has no effect on the event that is read.
    record.uuid = event.eventHash();
    record.objectUuid = event.objectUuid;
    record.eventType = encode(event.type);
    record.eventDate = *wallClockSeconds(event.date);
    record.isSynced = flag(event.isSynced);
    return record;
}

QVReminder ReminderMapper::fromDatabase(const DbReminder &record)
{
    QVReminder reminder;
    reminder.internalId = record.internalId;
    reminder.type = decode<QVReminderType>(record.type);
    reminder.objectId = record.objectId;
    reminder.ownerObjectType = decode<QVObjectType>(record.objectType);
    reminder.dateType = decode<QVDateType>(record.dateType);
    reminder.offset = record.offset;
    reminder.dateTime = wallClock(record.dateTime);
    return reminder;
}

QVSorting SortingMapper::fromDatabase(const DbSorting &record)
{
    QVSorting sorting;
    sorting.internalId = record.internalId;
    sorting.listType = decode<QVSortingListType>(record.listType);
    sorting.listId = record.listId;
    sorting.type = decode<QVSortingType>(record.type);
    // A NULL column leaves the list unset, while a stored "a,b" becomes two entries. The comma is
    // the only separator and isn't escaped, so an entry must not contain one.
    if (record.listItems)
        sorting.listItems = record.listItems->split(QLatin1Char(','));
    // The flag has three states: unset, false and true. Testing it first keeps a NULL column from
    // reading as false.
    if (record.isSynced)
        sorting.isSynced = flag(*record.isSynced);
    sorting.state = decode<QVObjectState>(record.state);
    sorting.changedDate = instant(record.changedDate);
    return sorting;
}

DbSorting SortingMapper::toDatabase(const QVSorting &sorting)
{
    DbSorting record;
    record.state = encode(sorting.state);
    record.type = encode(sorting.type);
    record.internalId = sorting.internalId;
    record.listType = encode(sorting.listType);
    record.listId = sorting.listId;
    if (sorting.listItems)
        record.listItems = sorting.listItems->join(QLatin1Char(','));
    if (sorting.isSynced)
        record.isSynced = flag(*sorting.isSynced);
    record.changedDate = instantSeconds(sorting.changedDate);
    return record;
}

AiDialogData AiDialogMapper::fromDatabase(const DbAiDialog &record)
{
    // Damaged conversation data throws here, before anything else is copied, so no half-read
    // dialog is returned.
    AiDialogData dialog(decodeResponses(record.dialogData), instant(record.creationDate));
    dialog.internalId = record.internalId;
    dialog.uuid = record.uuid;
    dialog.changedDate = instant(record.changedDate);
    dialog.isSynced = flag(record.isSynced);
    return dialog;
}

DbAiDialog AiDialogMapper::toDatabase(const AiDialogData &dialog)
{
    DbAiDialog record;
    record.internalId = dialog.internalId;
    record.uuid = dialog.uuid;
    record.title = dialog.title;
    record.dialogData = encodeResponses(dialog.responses);
    record.creationDate = instantSeconds(dialog.creationDate);
    record.changedDate = instantSeconds(dialog.changedDate);
    record.isSynced = flag(dialog.isSynced);
    return record;
}

QString AiDialogMapper::encodeResponses(const QList<AiResponseData> &responses)
{
    // The array keeps the order of the list. An empty list becomes "[]", stored as "W10=", which
    // decodeResponses refuses, so a conversation needs at least one exchange to be readable again.
    QJsonArray array;
    for (const AiResponseData &response : responses)
        array.append(
            QJsonObject { { QStringLiteral("requestString"), response.requestString },
                          { QStringLiteral("responseString"), response.responseString },
                          { QStringLiteral("citations"), QJsonArray::fromStringList(response.citations) } });
    // Base64 text is plain ASCII, so turning it into a QString through Latin-1 loses nothing,
    // whatever characters the exchanges hold.
    return QString::fromLatin1(QJsonDocument(array).toJson(QJsonDocument::Compact).toBase64());
}

QList<AiResponseData> AiDialogMapper::decodeResponses(const QString &dialogData)
{
    // The abort option makes a character outside the Base64 alphabet an error. By default Qt skips
    // such characters, and damaged text would decode to other bytes.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(dialogData.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        throw RowFormatException(QStringLiteral("The conversation is not Base64"));
    // QString::fromUtf8 would quietly put replacement characters in place of bad bytes; a decoder
    // object remembers the error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Assigning to a QString is what runs the decoder: the call itself returns a lazy object. With
    // auto here, hasError() would be asked before any byte had been decoded.
    const QString json = decoder(*bytes);
    if (decoder.hasError())
        throw RowFormatException(QStringLiteral("The conversation is not UTF-8"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw RowFormatException(QStringLiteral("The conversation is not JSON"));
    if (!document.isArray())
        throw RowTypeException(QStringLiteral("The conversation is not a list"));
    const auto wrongShape = [] { return RowTypeException(QStringLiteral("An exchange of the wrong shape")); };
    QList<AiResponseData> responses;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            throw wrongShape();
        const QJsonObject exchange = element.toObject();
        // value() gives an undefined value for a missing key, and that fails the type tests below,
        // so a missing key and one of the wrong type end the same way. Further keys are ignored.
        const QJsonValue request = exchange.value(QStringLiteral("requestString"));
        const QJsonValue response = exchange.value(QStringLiteral("responseString"));
        const QJsonValue citations = exchange.value(QStringLiteral("citations"));
        if (!request.isString() || !response.isString() || !citations.isArray())
            throw wrongShape();
        // An empty citations array is accepted and gives an empty list; one entry that isn't a
        // string refuses the whole conversation.
        QStringList texts;
        for (const QJsonValue &citation : citations.toArray()) {
            if (!citation.isString())
                throw wrongShape();
            texts.append(citation.toString());
        }
        responses.append({ request.toString(), response.toString(), texts });
    }
    // An empty array passes the loop without a throw and is caught here.
    if (responses.isEmpty())
        throw RowTypeException(QStringLiteral("A conversation without any exchange"));
    return responses;
}
