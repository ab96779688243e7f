#pragma once

#include "core/data/database/object_table.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

// What a device holds of the synchronised data, as comparable text: every row of every table the
// schema has, with every column the schema gives it, read from the database file. Only what is
// the device's own is left out: row ids, sync flags, the tables that never travel. A reference to
// another row (a parent, a link, an attachment's object) is written as that row's uuid, so two
// devices that converged give the same map whatever their row ids. A new column takes part by
// itself; a new id column whose target is unknown fails the comparison until it is named below.
class StoredState
{
public:
    static QMap<QString, QString> read(const QString &databasePath)
    {
        StoredState state;
        if (sqlite3_open_v2(databasePath.toUtf8().constData(), &state.m_db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << databasePath.toStdString();
            sqlite3_close(state.m_db);
            return {};
        }
        QMap<QString, QString> result;
        for (const QStringList &row : state.rows(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
            if (!kDeviceTables.contains(row[0]))
                state.readTable(row[0], result);
        }
        sqlite3_close(state.m_db);
        return result;
    }

    // The rows two states hold differently, one line each (empty when they agree).
    static QStringList differences(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
    {
        QStringList lines;
        QSet<QString> keys(a.keyBegin(), a.keyEnd());
        keys.unite(QSet<QString>(b.keyBegin(), b.keyEnd()));
        QStringList sorted = keys.values();
        sorted.sort();
        for (const QString &key : std::as_const(sorted)) {
            if (a.value(key, QStringLiteral("<absent>")) != b.value(key, QStringLiteral("<absent>")))
                lines.append(key + QStringLiteral(": ") + a.value(key, QStringLiteral("<absent>")) +
                             QStringLiteral(" | ") + b.value(key, QStringLiteral("<absent>")));
        }
        return lines;
    }

private:
    // Tables that stay on the device: its settings, reminders, list orders and assistant dialogs.
    static inline const QSet<QString> kDeviceTables = { QStringLiteral("Config"), QStringLiteral("Reminder"),
                                                        QStringLiteral("Sorting"),
                                                        QStringLiteral("AiDialog") };
    // Columns that mean something on this device only.
    static inline const QSet<QString> kDeviceColumns = { QStringLiteral("internal_id"), QStringLiteral("id"),
                                                         QStringLiteral("is_synced"),
                                                         QStringLiteral("sync_fields") };
    // Id columns that are values, not references.
    static inline const QSet<QString> kValueIds = { QStringLiteral("icon_id"), QStringLiteral("image_id"),
                                                    QStringLiteral("list_id") };
    // References the schema does not declare: the table they point into, or the column that holds
    // the kind of the row they point to.
    static inline const QHash<QString, QString> kUndeclared = {
        { QStringLiteral("Checklist.parent_id"), QStringLiteral("Task") },
        { QStringLiteral("Resource.parent_id"), QStringLiteral("FileFolder") },
        { QStringLiteral("Resources_Objects.resource_id"), QStringLiteral("Resource") },
        { QStringLiteral("Timing.parent_id"), QStringLiteral("=parent_type") },
        { QStringLiteral("Resources_Objects.object_id"), QStringLiteral("=object_type") },
    };

    QList<QStringList> rows(const QString &sql, QStringList *columns = nullptr)
    {
        QList<QStringList> result;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db) << " in " << sql.toStdString();
            return result;
        }
        const int count = sqlite3_column_count(statement);
        if (columns) {
            for (int i = 0; i < count; ++i)
                columns->append(QString::fromUtf8(sqlite3_column_name(statement, i)));
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < count; ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                row.append(text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
            }
            result.append(row);
        }
        sqlite3_finalize(statement);
        return result;
    }

    QString uuidOf(const QString &table, const QString &id)
    {
        auto found = m_uuids.find(table);
        if (found == m_uuids.end()) {
            QHash<QString, QString> ids;
            for (const QStringList &row :
                 rows(QStringLiteral("SELECT internal_id, uuid FROM \"%1\"").arg(table)))
                ids.insert(row[0], row[1]);
            found = m_uuids.insert(table, ids);
        }
        return found->value(id, QStringLiteral("<missing %1 %2>").arg(table, id));
    }

    void readTable(const QString &table, QMap<QString, QString> &result)
    {
        QHash<QString, QString> targets;
        for (const QStringList &fk : rows(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(table))) {
            // id, seq, table, from, to, …
            targets.insert(fk[3], fk[2]);
        }
        QStringList columns;
        const QList<QStringList> all = rows(QStringLiteral("SELECT * FROM \"%1\"").arg(table), &columns);
        const qsizetype uuidColumn = columns.indexOf(QStringLiteral("uuid"));
        for (const QStringList &row : all) {
            QStringList fields;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const QString &name = columns[i];
                if (kDeviceColumns.contains(name) || i == uuidColumn)
                    continue;
                QString value = row[i];
                if (name.endsWith(QLatin1String("_id")) && !kValueIds.contains(name) &&
                    value != QLatin1String("<null>")) {
                    QString target = targets.value(name, kUndeclared.value(table + QLatin1Char('.') + name));
                    if (target.startsWith(QLatin1Char('='))) {
                        const ObjectTable *kind =
                            ObjectTable::forCode(row[columns.indexOf(target.mid(1))].toInt());
                        target = kind ? kind->tableName : QString();
                    }
                    if (target.isEmpty())
                        ADD_FAILURE()
                            << "no target known for " << table.toStdString() << '.' << name.toStdString();
                    value = uuidOf(target, value);
                }
                fields.append(name + QLatin1Char('=') + value);
            }
            // Rows without a uuid (links) are told apart by what they hold.
            const QString key = uuidColumn >= 0 ? row[uuidColumn] : fields.join(QLatin1Char(' '));
            result.insert(table + QLatin1Char(' ') + key, fields.join(QLatin1Char(' ')));
        }
    }

    sqlite3 *m_db = nullptr;
    QHash<QString, QHash<QString, QString>> m_uuids;
};

} // namespace testing_support
