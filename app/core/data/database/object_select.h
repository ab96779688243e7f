#pragma once

#include "core/data/database/object_table.h"
#include "core/data/database/sql_generator.h"

#include <optional>

// The standard SELECT of one object kind: every column of the kind's table, the parent's uuid as
// "parent" (kinds with a parent join), the depth in the tree as "level" (on request) and the linked
// context uuids as "contexts" (projects and tasks). The kind-independent half of ObjectGetter.
class ObjectSelect
{
public:
    // `parentTableName` is the table joined as "parent_table"; as a rule the kind's parent table.
    void initGetter(const ObjectTable &table, QString parentTableName, bool withLevel = false);

    // The object SELECT with `where` (every column qualified with its table) and its arguments; the
    // extra joins follow the parent join. Ordered by "level" when the level is asked for.
    SqlStatement sqlQuery(const std::optional<QString> &where = std::nullopt,
                          const QVariantList &whereArgs = {}, const QList<JoinClause> &extraJoins = {}) const;

    QStringList columns() const;
    // The column of the linked context uuids of a kind with context links, as `columns` gives it.
    static QString contextsColumnOf(const QString &tableName);
    bool hasParent() const { return m_table.hasParentJoin; }
    bool withLevel() const { return m_withLevel; }
    const QString &tableName() const { return m_table.tableName; }
    const QString &parentTableName() const { return m_parentTableName; }

private:
    QString levelColumn() const;

    ObjectTable m_table;
    QString m_parentTableName;
    bool m_withLevel = false;
};
