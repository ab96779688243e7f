#pragma once

#include <QtCore/QString>

// The database tables of one stored object kind.
struct ObjectTable
{
    // The table of the kind ("Task").
    QString tableName;
    // The table of its parent kind ("Project"); empty when the kind has no parent table.
    QString parentTableName;
    // Whether the standard object SELECT joins the parent row (and returns its uuid as "parent").
    bool hasParentJoin = false;
    // Whether the kind carries context links (the "contexts" column of the object SELECT).
    bool hasContexts = false;
    // Whether the table has "sync_fields" (and "memo", "favorite").
    bool hasSyncFields = false;
    // Whether the table has "status".
    bool hasStatus = false;

    // The table of the kind with the stored object-type code `code` (folder 0, context 1, project 2,
    // task 3, event 4, reminder 5, sorting 6, timing 7, checklist 8, resource 9, aiDialog 10,
    // fileFolder 11); nullptr for any other code.
    static const ObjectTable *forCode(int code);
};
