#pragma once

#include "core/data/mapper/db_item_records.h"

#include <QtCore/QList>

class AiDialogData;
class QVChecklist;
class QVEvent;
class QVReminder;
class QVResource;
class QVSorting;
class QVTiming;
struct AiResponseData;

// The kinds that belong to other objects or lists, to and from their stored rows. Stateless.

struct ChecklistMapper
{
    static QVChecklist fromDatabase(const DbChecklist &record);
    // An item without parent is written with an empty parent uuid, which the database rejects.
    static DbChecklist toDatabase(const QVChecklist &item);
};

struct ResourceMapper
{
    static QVResource fromDatabase(const DbResource &record);
    static DbResource toDatabase(const QVResource &resource);
};

struct TimingMapper
{
    static QVTiming fromDatabase(const DbTiming &record);
    static DbTiming toDatabase(const QVTiming &timing);
};

// An event's row uuid is its hash; it is not read back.
struct EventMapper
{
    static QVEvent fromDatabase(const DbEvent &record);
    static DbEvent toDatabase(const QVEvent &event);
};

// Reminders are never written through a mapper.
struct ReminderMapper
{
    static QVReminder fromDatabase(const DbReminder &record);
};

struct SortingMapper
{
    static QVSorting fromDatabase(const DbSorting &record);
    static DbSorting toDatabase(const QVSorting &sorting);
};

// The exchanges are stored as Base64 of the UTF-8 of the compact JSON array of objects with
// "requestString", "responseString" and "citations". Reading ignores the stored title: a
// conversation's title is its first request.
struct AiDialogMapper
{
    // Fails with RowFormatException for undecodable data and RowTypeException for JSON of the wrong
    // shape or without any exchange.
    static AiDialogData fromDatabase(const DbAiDialog &record);
    static DbAiDialog toDatabase(const AiDialogData &dialog);

    static QString encodeResponses(const QList<AiResponseData> &responses);
    static QList<AiResponseData> decodeResponses(const QString &dialogData);
};
