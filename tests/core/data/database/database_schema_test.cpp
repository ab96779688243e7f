#include "core/common/localization/localization.h"
#include "core/data/database/database_init_scripts.h"
#include "core/data/sql/sql_worker.h"
#include "database_fixture.h"

#include <QtCore/QFile>

using testing_support::await;

namespace {

QStringList names(const QList<QVariantMap> &rows, const QString &column = QStringLiteral("name"))
{
    QStringList result;
    for (const QVariantMap &row : rows)
        result.append(row.value(column).toString());
    return result;
}

class DatabaseSchemaTest : public DatabaseTest
{
protected:
    // SQLite makes sqlite_sequence itself for AUTOINCREMENT tables, so it is left out. The sorting
    // lets callers compare the whole list at once.
    QStringList tables()
    {
        return names(rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name != "
                                         "'sqlite_sequence' ORDER BY name")));
    }
    // Leaves out the sqlite_autoindex entries, which SQLite makes by itself for UNIQUE and PRIMARY
    // KEY constraints, so that counts cover only indexes created by a statement.
    QStringList indexes()
    {
        return names(
            rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE "
                                "'sqlite_autoindex%' ORDER BY name")));
    }
    // SQLite keeps user_version in the file itself, and it is 0 in a file where nobody has set it.
    int version() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

    // Writes a file of another version through a bare connection, as an older release left it.
    void writeFile(const QStringList &statements, int fileVersion)
    {
        // A separate worker is used because going through the data source would run its own
        // creation or upgrade on the file being prepared.
        SqlWorker worker;
        await(worker.open(source->databaseFilePath()));
        for (const QString &statement : statements)
            await(worker.executeScript(statement));
        await(worker.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(fileVersion)));
        // Closed before returning, so that the data source later opens a file no other connection
        // holds.
        await(worker.close());
    }
};

TEST_F(DatabaseSchemaTest, ANewFileGetsTheWholeSchemaVersionAndSystemObjects)
{
    EXPECT_FALSE(await(source->exists()));
    openDatabase();
    EXPECT_TRUE(await(source->exists()));
    EXPECT_EQ(version(), 10);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL

    // In the order of tables(), which sorts by name; a new table has to go in at its sorted place,
    // not at the end.
    QStringList expectedTables = {
        "AiDialog",   "Checklist", "Config",  "Context",  "Contexts_Projects", "Contexts_Tasks",    "Event",
        "FileFolder", "Folder",    "Project", "Reminder", "Resource",          "Resources_Objects", "Sorting",
        "Task",       "Timing"
    };
    EXPECT_EQ(tables(), expectedTables);
    const QStringList indexNames = indexes();
    // The schema's indexes and those of the reads, which every open adds without a version step.
    EXPECT_EQ(indexNames.size(), 37 + DatabaseInitScripts::readIndexes().size());
    EXPECT_TRUE(indexNames.contains(QStringLiteral("task_day_end_index")));
    // A new file lacks this index while an upgraded one has it; the upgrade test below checks the
    // other side.
    EXPECT_FALSE(indexNames.contains(QStringLiteral("filefolder_type_index")));
    EXPECT_TRUE(indexNames.contains(QStringLiteral("checklist_parent_id_task_date_index")));
    // Compares the stored statement, since the name does not tell the columns: the index called
    // object_id covers parent_type and parent_id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'timing_object_id_index'"))
                  .toString(),
              QStringLiteral("CREATE INDEX timing_object_id_index ON Timing(parent_type, parent_id)"));

    // The system objects with their fixed ids, parents and dates.
    const auto projects =
        rows(QStringLiteral("SELECT internal_id, uuid, title, changed_date, creation_date, "
                            "is_synced, favorite, status, memo FROM Project ORDER BY internal_id"));
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run on a
    // shorter one.
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0].value("uuid").toString(), QStringLiteral("vorn_box"));
    // This title is translated text, so the expected value goes through the same lookup instead of
    // being a fixed string.
    EXPECT_EQ(projects[0].value("title").toString(), translate(QStringLiteral("vorn_box_title")));
    EXPECT_EQ(projects[1].value("uuid").toString(), QStringLiteral("1_step_actions"));
    EXPECT_EQ(projects[1].value("changed_date").toLongLong(), 1);
    EXPECT_EQ(projects[1].value("creation_date").toLongLong(), 1);
    EXPECT_EQ(projects[1].value("is_synced").toLongLong(), 0);
    EXPECT_EQ(projects[1].value("favorite").toLongLong(), 0);
    EXPECT_TRUE(projects[1].value("memo").isNull());
    EXPECT_EQ(
        names(rows(QStringLiteral("SELECT uuid FROM Folder ORDER BY internal_id")), QStringLiteral("uuid")),
        (QStringList { "work", "personal", "learning" }));

    const auto contexts = rows(QStringLiteral(
        "SELECT internal_id, uuid, type, parent_id, changed_date FROM Context ORDER BY internal_id"));
    ASSERT_EQ(contexts.size(), 20);
    struct Expected
    {
        qint64 id;
        const char *uuid;
        int type;
        QVariant parent;
    };
    // A sample of the 20 contexts: top-level ones with no parent, and children that point to them,
    // such as priority4 (5) under priority (1), and red (7) and grey (16) under color (6).
    const Expected expected[] = { { 1, "priority", 1, QVariant() },
                                  { 5, "priority4", 1, 1 },
                                  { 6, "color", 2, QVariant() },
                                  { 7, "red", 2, 6 },
                                  { 16, "grey", 2, 6 },
                                  { 20, "office", 0, QVariant() } };
    for (const Expected &e : expected) {
        // The rows are ordered by id and the ids run from 1 without gaps, so id 16 stands at
        // position 15. The internal_id check below catches a gap.
        const QVariantMap &row = contexts.at(e.id - 1);
        EXPECT_EQ(row.value("internal_id").toLongLong(), e.id);
        EXPECT_EQ(row.value("uuid").toString(), QLatin1String(e.uuid));
        EXPECT_EQ(row.value("type").toInt(), e.type);
        EXPECT_EQ(row.value("parent_id").isNull(), e.parent.isNull()) << e.uuid;
        if (!e.parent.isNull())
            EXPECT_EQ(row.value("parent_id").toLongLong(), e.parent.toLongLong());
        // The dates follow the ids at a fixed distance: priority with id 1 has 5, office with id
        // 20 has 24.
        EXPECT_EQ(row.value("changed_date").toLongLong(), e.id + 4);
    }
    // The sum of the objects checked above: 2 projects, 3 folders and 20 contexts.
    EXPECT_EQ(DatabaseInitScripts::systemUuids().size(), 25);
}

// Every column of a new file with its declared type, NOT NULL, default and key, against the list
// in expected_columns.txt.
TEST_F(DatabaseSchemaTest, ANewFileHasEveryColumnAsDeclared)
{
    openDatabase();
    QFile file(QStringLiteral(QV_SOURCE_DIR "/tests/core/data/database/expected_columns.txt"));
    // Without the file the expected list would be empty, so the test stops here instead of
    // reporting every column as a difference.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList expected;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Blank lines and lines starting with # are not columns. Each other line needs at least
        // three fields, because the type is read from the third.
        if (!line.isEmpty() && !line.startsWith('#')) {
            QStringList fields = QString::fromUtf8(line).split(QLatin1Char('|'));
            // The declared type is lower-cased here and in the actual list, so "Integer" and
            // "INTEGER" count as equal; names and defaults still have to match exactly.
            fields[2] = fields[2].toLower();
            expected.append(fields.join(QLatin1Char('|')));
        }
    }
    QStringList actual;
    for (const QString &table : tables()) {
        // Columns come in declared order within tables sorted by name, and expected_columns.txt
        // has to follow that order. A column without a default gives an empty field. "pk" is the
        // column's place in the key, so a second key column reads 2 and is reduced to 1.
        for (const QVariantMap &column : rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            actual.append(QStringList {
                table, column.value("name").toString(), column.value("type").toString().toLower(),
                QString::number(column.value("notnull").toInt()), column.value("dflt_value").toString(),
                QString::number(column.value("pk").toInt() > 0 ? 1 : 0) }
                              .join(QLatin1Char('|')));
    }
    // Compared as one text with a column on each line, so a failure shows the differing lines
    // rather than two long lists.
    EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(DatabaseSchemaTest, AFileOfANewerVersionIsOpenedUnchanged)
{
    // 11 is one above the version this code creates, and the single table has nothing in common
    // with the real schema, so anything the open added would show.
    writeFile({ QStringLiteral("CREATE TABLE Future (x)") }, 11);
    openDatabase();
    EXPECT_EQ(version(), 11);
    // "delete" is SQLite's default journal mode. A new file gets "wal", which would stay in the
    // file, so this shows that the open did not switch it.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(tables(), QStringList { QStringLiteral("Future") });
}

TEST_F(DatabaseSchemaTest, AFailingCreationLeavesNothingAndFailsTheOpen)
{
    // A table that takes the name of one of the indexes makes the creation script fail half-way.
    writeFile({ QStringLiteral("CREATE TABLE task_favorite_index (x)") }, 0);
    // Version 0 makes the open treat the file as new and run the creation script. Tables and
    // indexes share one set of names in SQLite, so creating the index collides with the table.
    EXPECT_THROW(openDatabase(), SqlException);

    SqlWorker worker;
    await(worker.open(source->databaseFilePath()));
    // The version must still be 0, or the next open would take the half-made file for a finished
    // one.
    EXPECT_EQ(await(worker.query(QStringLiteral("PRAGMA user_version"))).at(0).at(0).toInt(), 0);
    EXPECT_EQ(await(worker.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Context'")))
                  .at(0)
                  .at(0)
                  .toInt(),
              0);
    await(worker.close());
    // The data source closed the file again: nothing runs on it.
    EXPECT_THROW(await(source->getConfigValue(QStringLiteral("k"))), SqlException);
}

// --- upgrades from the schemas of older releases ---

QString withoutStatus(QString table)
{
    // Works on a copy and removes this exact text. If the spelling or spacing of the column in the
    // scripts changes, nothing is removed and the "old" tables silently keep "status".
    return table.remove(QStringLiteral("\"status\" Integer NOT NULL DEFAULT 0, "));
}

// Builds the statements of an old file from today's scripts, adding each table from the version
// that introduced it. Version 5 thus gives 8 base tables plus Reminder, Sorting, Timing and
// Checklist, 12 in all; versions 8 and 9 give 15. "FileFolder" is never among them, so it has to
// come from the upgrade. The tables come before the inserts because writeFile runs the list in
// order.
QStringList schemaOfVersion(int fileVersion, bool resourceHasParent = true)
{
    using S = DatabaseInitScripts;
    QStringList statements = {
        S::createContextTable,
        fileVersion >= 6 ? S::createFolderTable : withoutStatus(S::createFolderTable),
        fileVersion >= 6 ? S::createProjectTable : withoutStatus(S::createProjectTable),
        fileVersion >= 6 ? S::createTaskTable : withoutStatus(S::createTaskTable),
        S::createContextsProjectsTable,
        S::createContextsTasksTable,
        S::createEventTable,
        S::createConfigTable,
        S::createTaskStateIndex,
    };
    if (fileVersion >= 2)
        statements << S::createReminderTable;
    if (fileVersion >= 3)
        statements << S::createSortingTable;
    if (fileVersion >= 4)
        statements << S::createTimingTable;
    if (fileVersion >= 5)
        statements << S::createChecklistTable;
    if (fileVersion >= 7)
        statements
            << (resourceHasParent
                    ? S::createResourceTable
                    : QString(S::createResourceTable).remove(QStringLiteral("\"parent_id\" Integer, ")))
            << S::createResourcesObjectsTable;
    if (fileVersion >= 8)
        statements << S::createAiDialogTable;
    // Some data of the user.
    const QString status = fileVersion >= 6 ? QStringLiteral(", status") : QString();
    const QString statusValue = fileVersion >= 6 ? QStringLiteral(", 1") : QString();
    // From version 6 on the folder is stored with status 1, which differs from the column's
    // default 0, so a test can tell a kept value from one filled in by the upgrade.
    statements << QStringLiteral(
                      "INSERT INTO Folder (title, state, icon_id, type, creation_date, uuid, changed_date%1) "
                      "VALUES ('Home', 0, 3, 0, 100, 'f1', 100%2)")
                      .arg(status, statusValue)
               << QStringLiteral(
                      "INSERT INTO Project (uuid, title, state, type, icon_id, changed_date, creation_date, "
                      "parent_id) VALUES ('p1', 'Garden', 0, 0, 0, 100, 100, 1)")
               << QStringLiteral(
                      "INSERT INTO Task (uuid, title, state, type, changed_date, creation_date, parent_id) "
                      "VALUES ('t1', 'Dig', 0, 0, 100, 100, 1)")
               << QStringLiteral(
                      "INSERT INTO Context (title, state, type, changed_date, creation_date, uuid) "
                      "VALUES ('Out', 0, 0, 100, 100, 'c1')")
               << QStringLiteral("INSERT INTO Contexts_Tasks (context_id, task_id) VALUES (1, 1)")
               << QStringLiteral("INSERT INTO Config (key, value) VALUES ('ServerTimeDiff', 42)");
    return statements;
}

TEST_F(DatabaseSchemaTest, OlderFilesReachVersion10WithTheirDataKept)
{
    struct Case
    {
        int version;
        bool resourceHasParent;
        int resourceParentColumn; // position of "parent_id" in "Resource" afterwards
    };
    // Version 7 appears twice, with and without "parent_id" in Resource. Where the table already
    // had the column, or the upgrade makes the table, it stands at position 3. Where the upgrade
    // has to add it, it goes to the end, after the eight existing columns 0 to 7, hence 8.
    const Case cases[] = { { 1, true, 3 },  { 5, true, 3 }, { 6, true, 3 }, { 7, true, 3 },
                           { 7, false, 8 }, { 8, true, 3 }, { 9, false, 8 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // Each case gets its own data source and file. The flag is part of the name because the
        // two version 7 cases would otherwise share one. This comes before writeFile, which takes
        // the path from source.
        source = std::make_shared<DatabaseDataSource>(
            folder.filePath(QStringLiteral("v%1_%2.db").arg(c.version).arg(c.resourceHasParent)));
        writeFile(schemaOfVersion(c.version, c.resourceHasParent), c.version);
        openDatabase();

        EXPECT_EQ(version(), 10);
        EXPECT_EQ(tables().size(), 16);
        const QStringList indexNames = indexes();
        EXPECT_TRUE(indexNames.contains(QStringLiteral("filefolder_type_index")));
        // Only the creation script makes this one.
        EXPECT_FALSE(indexNames.contains(QStringLiteral("reminder_synced_index")));

        // The data is still there; a column added by an upgrade reads its default.
        EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM Task WHERE uuid = 't1'")).toString(),
                  QStringLiteral("Dig"));
        // The insert named no status, so 0 is expected whether the old table had the column or the
        // upgrade added it.
        EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM Task WHERE uuid = 't1'")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM Folder WHERE uuid = 'f1'")).toInt(),
                  c.version >= 6 ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("Contexts_Tasks")), 1);
        EXPECT_EQ(await(source->getConfigValue(QStringLiteral("ServerTimeDiff"))).toInt(), 42);
        // An upgraded file holds no system objects that it did not have.
        EXPECT_EQ(count(QStringLiteral("Context")), 1);

        const auto columns = names(rows(QStringLiteral("PRAGMA table_info(Resource)")));
        EXPECT_EQ(columns.indexOf(QStringLiteral("parent_id")), c.resourceParentColumn);
        // The next case replaces source, so this one is closed first.
        await(source->close());
    }
}

// A file of this version from a release without the counts' covering indexes gains them on open,
// keeps its version and its rows.
TEST_F(DatabaseSchemaTest, AFileOfThisVersionGainsTheReadIndexesOnOpen)
{
    const QStringList added = {
        QStringLiteral("ctx_task_link_index"),         QStringLiteral("task_state_status_index"),
        QStringLiteral("task_parent_counts_index"),    QStringLiteral("folder_parent_counts_index"),
        QStringLiteral("project_parent_counts_index"), QStringLiteral("task_open_order_index"),
        QStringLiteral("ctx_task_context_task_index"), QStringLiteral("task_series_keys_index")
    };
    // The first open makes a complete file of the current version; dropping the indexes below
    // turns it into the earlier form.
    openDatabase();
    exec(QStringLiteral("INSERT INTO Task (uuid, title, state, type, changed_date, creation_date, parent_id) "
                        "VALUES ('t1', 'Dig', 0, 0, 100, 100, 1)"));
    exec(QStringLiteral("INSERT INTO Contexts_Tasks (context_id, task_id) SELECT 7, internal_id FROM Task "
                        "WHERE uuid = 't1'"));
    // The data source lets go of the file before another connection changes its schema.
    await(source->close());
    SqlWorker worker;
    await(worker.open(source->databaseFilePath()));
    for (const QString &index : added)
        await(worker.executeScript(QStringLiteral("DROP INDEX %1").arg(index)));
    await(worker.close());

    openDatabase();
    // The version was already 10, so the indexes come back without an upgrade step.
    EXPECT_EQ(version(), 10);
    const QStringList indexNames = indexes();
    for (const QString &index : added)
        EXPECT_TRUE(indexNames.contains(index)) << index.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM Task WHERE uuid = 't1'")).toString(),
              QStringLiteral("Dig"));
    EXPECT_EQ(count(QStringLiteral("Contexts_Tasks")), 1);
}

TEST_F(DatabaseSchemaTest, AFailingUpgradeStatementStopsOnlyItsOwnStep)
{
    // A version 5 file whose "Task" already has "status": the first addition of step 6 fails, and
    // the additions to "Project" and "Folder" of that step do not run. Later steps still do.
    QStringList statements = schemaOfVersion(5);
    // The search text has to equal what schemaOfVersion puts in for version 5. Otherwise indexOf
    // gives -1, which is not a valid position for replace.
    statements.replace(statements.indexOf(withoutStatus(DatabaseInitScripts::createTaskTable)),
                       DatabaseInitScripts::createTaskTable);
    writeFile(statements, 5);
    openDatabase();
    // The version still reaches 10 although step 6 failed, so that step is not tried again on the
    // next open.
    EXPECT_EQ(version(), 10);
    EXPECT_FALSE(
        names(rows(QStringLiteral("PRAGMA table_info(Project)"))).contains(QStringLiteral("status")));
    // schemaOfVersion never writes this table, so its presence shows that a later step ran.
    EXPECT_TRUE(tables().contains(QStringLiteral("FileFolder")));
}

} // namespace
