/*
 * Describes the stored object kinds in one constant array where the position of an entry is its
 * kind's code, so entries must not be reordered.
 */
#include "core/data/database/object_table.h"

#include <array>

const ObjectTable *ObjectTable::forCode(int code)
{
    // The four flags are parent join, context links, sync_fields and status, in that order:
    // Project, at 2, has all of them, while Context, at 1, lacks context links and status.
    static const std::array<ObjectTable, 12> tables = { {
        { QStringLiteral("Folder"), QStringLiteral("Folder"), true, false, true, true },
        { QStringLiteral("Context"), QStringLiteral("Context"), true, false, true, false },
        { QStringLiteral("Project"), QStringLiteral("Folder"), true, true, true, true },
        { QStringLiteral("Task"), QStringLiteral("Project"), true, true, true, true },
        { QStringLiteral("Event"), QString(), false, false, false, false },
        { QStringLiteral("Reminder"), QString(), false, false, false, false },
        { QStringLiteral("Sorting"), QString(), false, false, false, false },
        // A timing's parent table depends on its parent type; its queries name it.
        { QStringLiteral("Timing"), QString(), true, false, false, false },
        { QStringLiteral("Checklist"), QStringLiteral("Task"), true, false, false, false },
        { QStringLiteral("Resource"), QStringLiteral("FileFolder"), true, false, false, false },
        { QStringLiteral("AiDialog"), QString(), false, false, false, false },
        { QStringLiteral("FileFolder"), QStringLiteral("FileFolder"), true, false, false, false },
    } };
    // The nullptr past the end also stops callers that count codes upwards, as tableNamed does: 11
    // gives FileFolder, 12 ends the loop.
    if (code < 0 || code >= int(tables.size()))
        return nullptr;
    return &tables[size_t(code)];
}
