#pragma once

#include "core/data/database/database_errors.h"
#include "core/data/database/object_table.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_enums.h"

class QVFolder;
class QVContext;
class QVProject;
class QVTask;
class QVEvent;
class QVReminder;
class QVSorting;
class QVTiming;
class QVChecklist;
class QVResource;
class AiDialogData;
class QVFileFolder;

// The object type of each of the twelve stored kinds, by exact class: a subclass is no kind, and a
// read or write of anything else does not compile.
template<typename T> struct ObjectKind;

#define QV_OBJECT_KIND(Class, value)                                                                         \
    template<> struct ObjectKind<Class>                                                                      \
    {                                                                                                        \
        static constexpr QVObjectType type = QVObjectType::value;                                            \
    };
QV_OBJECT_KIND(QVFolder, folder)
QV_OBJECT_KIND(QVContext, context)
QV_OBJECT_KIND(QVProject, project)
QV_OBJECT_KIND(QVTask, task)
QV_OBJECT_KIND(QVEvent, event)
QV_OBJECT_KIND(QVReminder, reminder)
QV_OBJECT_KIND(QVSorting, sorting)
QV_OBJECT_KIND(QVTiming, timing)
QV_OBJECT_KIND(QVChecklist, checklist)
QV_OBJECT_KIND(QVResource, resource)
QV_OBJECT_KIND(AiDialogData, aiDialog)
QV_OBJECT_KIND(QVFileFolder, fileFolder)
#undef QV_OBJECT_KIND

// The tables of a kind, by object type ("ObjectTableNamesByType") or by class ("ObjectTableNames").
inline const ObjectTable &objectTableOf(QVObjectType type)
{
    const ObjectTable *table = ObjectTable::forCode(enumCode(type));
    if (!table)
        throw UnimplementedError(QStringLiteral("No table for %1").arg(enumText(type)));
    return *table;
}

template<typename T> const ObjectTable &objectTableOf()
{
    return objectTableOf(ObjectKind<T>::type);
}
