/*
 * Builds the SQL that gives a SQLite database its tables, indexes and built-in projects, folders
 * and contexts. The table and single-purpose index texts are constants filled while the program
 * loads; the inserts of built-in rows are made on first use and then kept, because their titles go
 * through `translate`. `creationScript` puts these parts into one ordered list in which a table
 * comes before its indexes and rows, so the statements have to run in that order. `readIndexes` is
 * a separate list that `creationScript` does not include. The three arrays of built-in objects
 * feed both the inserts and the title map, while `systemUuids` repeats their uuids by hand.
 */
#include "core/data/database/database_init_scripts.h"

#include "core/common/localization/localization.h"

namespace {

// Called by the initialisers of the table constants, which run in the order of their definition
// when the program loads. A static object in another source file that reads one of them during its
// own initialisation may find it still empty.
QString table(const char *text)
{
    // Latin-1 turns each byte into one character, so the statement texts have to stay plain ASCII;
    // a UTF-8 letter beyond that would come out as several wrong characters.
    return QString::fromLatin1(text);
}

// One built-in row, kept as plain constants so that the arrays below need no code to run at load
// and are ready for the functions that read them. The fields follow the order of the brace lists,
// not that of the table columns.
struct SystemObject
{
    // Stored as the row's uuid and also the key under which `systemObjectTitles` files the title,
    // so it has to differ across all three arrays. A repeated one would overwrite the other
    // object's title in the map, and within one table it would break the UNIQUE constraint as
    // well.
    const char *uuid;
    // The key handed to `translate`; the table receives the translated text, not this key.
    const char *titleKey;
    int type;
    // It is pasted into the SQL as it stands, so it has to be a number. nullptr becomes NULL, a
    // row without a parent.
    const char *parentId; // a literal internal id, or nullptr
    // Written to both `changed_date` and `creation_date`. The values run on from 0 to 24 through
    // the projects, folders and contexts without a repeat, so the built-in rows keep a fixed order
    // by date, even across tables.
    int date;
};

// Both have no parent folder, which the nullable `parent_id` of "Project" allows. A task cannot do
// without a project, so these rows also give tasks a parent in a new database.
const SystemObject kSystemProjects[] = {
    { "vorn_box", "vorn_box_title", 0, nullptr, 0 },
    { "1_step_actions", "one_step_actions", 0, nullptr, 1 },
};

// The dates go on from the projects' 0 and 1; a new entry needs a value that the other arrays do
// not use if the dates are to stay distinct.
const SystemObject kSystemFolders[] = {
    { "work", "my_work_category", 0, nullptr, 2 },
    { "personal", "personal_category", 0, nullptr, 3 },
    { "learning", "learning_category", 0, nullptr, 4 },
};

// Inserted in this order, so a new or cleared database gives them the internal ids 1 to 20; the
// parent ids 1 and 6 point at "priority" and "color".
const SystemObject kSystemContexts[] = {
    { "priority", "priority_context", 1, nullptr, 5 },
    { "priority1", "priority1_context", 1, "1", 6 },
    { "priority2", "priority2_context", 1, "1", 7 },
    { "priority3", "priority3_context", 1, "1", 8 },
    { "priority4", "priority4_context", 1, "1", 9 },
    { "color", "color_context", 2, nullptr, 10 },
    { "red", "red_context", 2, "6", 11 },
    { "purple", "purple_context", 2, "6", 12 },
    { "deep_purple", "deep_purple_context", 2, "6", 13 },
    { "blue", "blue_context", 2, "6", 14 },
    { "aqua", "aqua_context", 2, "6", 15 },
    { "light_green", "light_green_context", 2, "6", 16 },
    { "gold", "gold_context", 2, "6", 17 },
    { "orange", "orange_context", 2, "6", 18 },
    { "brown", "brown_context", 2, "6", 19 },
    { "grey", "grey_context", 2, "6", 20 },
    { "morning", "morning_context", 0, nullptr, 21 },
    { "evening", "evening_context", 0, nullptr, 22 },
    { "home", "home_context", 0, nullptr, 23 },
    { "office", "office_context", 0, nullptr, 24 },
};

// One multi-row INSERT. Uuids and titles are bound values; the other values are program constants.
template<size_t N>
SqlStatement systemInsert(const char *tableName, const SystemObject (&objects)[N], bool isProject)
{
    // The map is built from the same three arrays, so each uuid looked up below has an entry. A
    // missing one would give a null string, which the NOT NULL `title` column refuses.
    const QHash<QString, QString> &titles = systemObjectTitles();
    QString sql = QStringLiteral("INSERT INTO \"%1\" (").arg(QLatin1String(tableName));
    // The columns are matched to the row templates below by position, so the two have to change
    // together: 14 columns for a project, 11 otherwise. The difference is `start_date`, `end_date`
    // and `completion_date`, which "Folder" and "Context" do not have. `favorite`, and `status`
    // where the table has it, are left out and take their default of 0.
    sql += isProject ? QStringLiteral("\"uuid\", \"title\", \"memo\", \"state\", \"type\", \"icon_id\", "
                                      "\"start_date\", \"end_date\", \"changed_date\", \"creation_date\", "
                                      "\"completion_date\", \"parent_id\", \"is_synced\", \"sync_fields\"")
                     : QStringLiteral("\"uuid\", \"title\", \"memo\", \"state\", \"type\", \"icon_id\", "
                                      "\"changed_date\", \"creation_date\", \"parent_id\", \"is_synced\", "
                                      "\"sync_fields\"");
    sql += QStringLiteral(") VALUES ");
    // Filled in step with `rows`: two values per object, uuid first and then title, in the order
    // of the placeholders. The 20 contexts make 40 values.
    QVariantList values;
    QStringList rows;
    for (const SystemObject &object : objects) {
        const QString uuid = QString::fromLatin1(object.uuid);
        const QString date = QString::number(object.date);
        const QString type = QString::number(object.type);
        // NULL has to be written as a bare word, since a quoted one would be stored as text and
        // fail as a reference to a parent.
        const QString parent =
            object.parentId ? QString::fromLatin1(object.parentId) : QStringLiteral("NULL");
        // The three-argument `arg` fills the markers in one pass, and `%2` stands twice because
        // both dates get the same number. "priority1" (type 1, parent 1, date 6) gives `(?, ?,
        // NULL, 0, 1, 0, 6, 6, 1, 0, NULL)`; "1_step_actions" (type 0, no parent, date 1) gives
        // `(?, ?, NULL, 0, 0, 0, NULL, NULL, 1, 1, NULL, NULL, 0, NULL)`.
        if (isProject)
            rows.append(QStringLiteral("(?, ?, NULL, 0, %1, 0, NULL, NULL, %2, %2, NULL, %3, 0, NULL)")
                            .arg(type, date, parent));
        else
            rows.append(
                QStringLiteral("(?, ?, NULL, 0, %1, 0, %2, %2, %3, 0, NULL)").arg(type, date, parent));
        // Binding keeps a translated title with a quote in it from ending the SQL string early.
        values << uuid << titles.value(uuid);
    }
    // One statement for the whole array means the rows go in together or not at all. It also lets
    // a child name a parent from the same insert, as SQLite checks such a foreign key when the
    // statement ends.
    sql += rows.join(QStringLiteral(", "));
    return { sql, values };
}

} // namespace

// IF NOT EXISTS looks at the name alone, here and in the tables below: a column added to this text
// reaches new databases, while an existing table keeps its old columns until it is altered
// separately. `parent_id` points back into the same table and is NULL for a top-level context.
// SQLite enforces the foreign keys only on connections that have turned them on.
const QString DatabaseInitScripts::createContextTable = table(
    "CREATE TABLE IF NOT EXISTS \"Context\" ("
    "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"title\" Text NOT NULL, "
    "\"memo\" Text, "
    "\"state\" Integer NOT NULL, "
    "\"type\" Integer NOT NULL, "
    "\"icon_id\" Integer NOT NULL DEFAULT 0, "
    "\"changed_date\" DateTime NOT NULL, "
    "\"creation_date\" DateTime NOT NULL, "
    "\"uuid\" Text NOT NULL, "
    "\"parent_id\" Integer, "
    "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
    "\"sync_fields\" Text, "
    "\"favorite\" Boolean NOT NULL DEFAULT 0, "
    "CONSTRAINT \"lnk_Context_Context\" FOREIGN KEY (\"parent_id\") REFERENCES \"Context\"(\"internal_id\"), "
    "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// Folders nest through `parent_id` like contexts, but also carry a `status`. Unlike in "Context",
// `icon_id` has no default, so an insert has to name it; the built-in rows pass 0.
const QString DatabaseInitScripts::createFolderTable = table(
    "CREATE TABLE IF NOT EXISTS \"Folder\" ("
    "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"title\" Text NOT NULL, "
    "\"memo\" Text, "
    "\"state\" Integer NOT NULL, "
    "\"icon_id\" Integer NOT NULL, "
    "\"type\" Integer NOT NULL, "
    "\"creation_date\" DateTime NOT NULL, "
    "\"uuid\" Text NOT NULL, "
    "\"changed_date\" DateTime NOT NULL, "
    "\"parent_id\" Integer, "
    "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
    "\"sync_fields\" Text, "
    "\"favorite\" Boolean NOT NULL DEFAULT 0, "
    "\"status\" Integer NOT NULL DEFAULT 0, "
    "CONSTRAINT \"lnk_Folder_Folder\" FOREIGN KEY (\"parent_id\") REFERENCES \"Folder\"(\"internal_id\"), "
    "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// `parent_id` refers to a folder, not to another project, and may be NULL for a project outside
// any folder. The three dates of the project itself may be NULL; `changed_date` and
// `creation_date` may not.
const QString DatabaseInitScripts::createProjectTable = table(
    "CREATE TABLE IF NOT EXISTS \"Project\" ("
    "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"uuid\" Text NOT NULL, "
    "\"title\" Text NOT NULL, "
    "\"memo\" Text, "
    "\"state\" Integer NOT NULL, "
    "\"type\" Integer NOT NULL, "
    "\"icon_id\" Integer NOT NULL, "
    "\"start_date\" DateTime, "
    "\"end_date\" DateTime, "
    "\"completion_date\" DateTime, "
    "\"changed_date\" DateTime NOT NULL, "
    "\"creation_date\" DateTime NOT NULL, "
    "\"parent_id\" Integer, "
    "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
    "\"sync_fields\" Text, "
    "\"favorite\" Boolean NOT NULL DEFAULT 0, "
    "\"status\" Integer NOT NULL DEFAULT 0, "
    "CONSTRAINT \"lnk_Folder_Project\" FOREIGN KEY (\"parent_id\") REFERENCES \"Folder\"(\"internal_id\"), "
    "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// `parent_id` is NOT NULL, so a task needs a project whose row, and thus internal id, exists
// first. A NULL `repetition` marks a one-off task and any other value a series; the partial
// indexes in `readIndexes` divide the table by exactly this test. An empty string is not NULL and
// would put a task among the series.
const QString DatabaseInitScripts::createTaskTable = table(
    "CREATE TABLE IF NOT EXISTS \"Task\" ("
    "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"uuid\" Text NOT NULL, "
    "\"title\" Text NOT NULL, "
    "\"memo\" Text, "
    "\"state\" Integer NOT NULL, "
    "\"type\" Integer NOT NULL, "
    "\"start_date\" DateTime, "
    "\"end_date\" DateTime, "
    "\"changed_date\" DateTime NOT NULL, "
    "\"creation_date\" DateTime NOT NULL, "
    "\"completion_date\" DateTime, "
    "\"parent_id\" Integer NOT NULL, "
    "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
    "\"sync_fields\" Text, "
    "\"favorite\" Boolean NOT NULL DEFAULT 0, "
    "\"image_id\" Integer NOT NULL DEFAULT 1, "
    "\"repetition\" Text, "
    "\"repetition_end_date\" DateTime, "
    "\"status\" Integer NOT NULL DEFAULT 0, "
    "CONSTRAINT \"lnk_Project_Task\" FOREIGN KEY (\"parent_id\") REFERENCES \"Project\"(\"internal_id\"), "
    "CONSTRAINT \"unique_uuid\" UNIQUE (\"uuid\"))");

// Link rows between contexts and projects. The pair is not declared unique, so the table accepts
// the same link twice, and a count of projects through it has to count distinct ids. The keys have
// no ON DELETE action: with foreign keys enforced, the links have to go before the context or
// project they name.
const QString DatabaseInitScripts::createContextsProjectsTable =
    table("CREATE TABLE IF NOT EXISTS \"Contexts_Projects\" ("
          "\"id\" Integer PRIMARY KEY AUTOINCREMENT, "
          "\"context_id\" Integer NOT NULL, "
          "\"project_id\" Integer NOT NULL, "
          "CONSTRAINT \"lnk_Context_contexts_projects\" FOREIGN KEY (\"context_id\") REFERENCES "
          "\"Context\"(\"internal_id\"), "
          "CONSTRAINT \"lnk_Project_contexts_projects\" FOREIGN KEY (\"project_id\") REFERENCES "
          "\"Project\"(\"internal_id\"))");

// The same shape for tasks, with the same two consequences: the table does not refuse a repeated
// pair, and links are not removed along with a task or context.
const QString DatabaseInitScripts::createContextsTasksTable = table(
    "CREATE TABLE IF NOT EXISTS \"Contexts_Tasks\" ("
    "\"id\" Integer PRIMARY KEY AUTOINCREMENT, "
    "\"context_id\" Integer NOT NULL, "
    "\"task_id\" Integer NOT NULL, "
    "CONSTRAINT \"lnk_Context_contexts_tasks\" FOREIGN KEY (\"context_id\") REFERENCES "
    "\"Context\"(\"internal_id\"), "
    "CONSTRAINT \"lnk_Task_contexts_tasks\" FOREIGN KEY (\"task_id\") REFERENCES \"Task\"(\"internal_id\"))");

// Events refer to their object by uuid and without a foreign key, so they can outlast the object's
// row and one column can serve objects from several tables. `object_uuid` may also be NULL. The
// UNIQUE constraint makes a plain insert of an event with a known uuid fail.
const QString DatabaseInitScripts::createEventTable =
    table("CREATE TABLE IF NOT EXISTS \"Event\" ("
          "\"internal_id\" Integer PRIMARY KEY AUTOINCREMENT, "
          "\"uuid\" Text NOT NULL, "
          "\"object_uuid\" Text, "
          "\"event_type\" Integer NOT NULL, "
          "\"event_date\" DateTime NOT NULL, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "CONSTRAINT \"unique_md5_hash\" UNIQUE (\"uuid\"))");

// One row per key. `value` has no declared type, so SQLite stores what is bound without converting
// it: a number stays a number and the text "1" stays text, and a reader has to expect the type
// that was written.
const QString DatabaseInitScripts::createConfigTable = table("CREATE TABLE IF NOT EXISTS \"Config\" ("
                                                             "\"id\" Integer PRIMARY KEY AUTOINCREMENT, "
                                                             "\"key\" Text NOT NULL, "
                                                             "\"value\", "
                                                             "CONSTRAINT \"unique_key\" UNIQUE (\"key\"))");

// `object_id` is an internal id, and those start from 1 in each table, so it identifies an object
// only together with `object_type`. For the same reason there is no foreign key, and deleting the
// object leaves its reminders in place.
const QString DatabaseInitScripts::createReminderTable =
    table("CREATE TABLE IF NOT EXISTS \"Reminder\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"object_id\" Integer NOT NULL, "
          "\"object_type\" Integer NOT NULL, "
          "\"type\" Integer NOT NULL, "
          "\"date_type\" Integer, "
          "\"offset\" Integer, "
          "\"date_time\" DateTime, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "\"state\" Integer NOT NULL, "
          "\"changed_date\" DateTime NOT NULL, "
          "\"creation_date\" DateTime NOT NULL)");

// `list_type` and `list_id` together name the list; `list_id` is text, so it can hold a uuid or a
// word as well as a number. The pair is indexed but not unique, so the table itself does not stop
// a second row for one list. `is_synced` has no default here: an insert that omits it stores NULL,
// which neither `= 0` nor `= 1` matches.
const QString DatabaseInitScripts::createSortingTable =
    table("CREATE TABLE IF NOT EXISTS \"Sorting\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"list_type\" Integer NOT NULL, "
          "\"list_id\" Text NOT NULL, "
          "\"type\" Integer NOT NULL, "
          "\"list_items\" Text, "
          "\"is_synced\" Boolean, "
          "\"state\" Integer, "
          "\"changed_date\" DateTime NOT NULL)");

// The timed object is given by `parent_type` and `parent_id` together, without a foreign key.
// `start_date` is required while `stop_date` may be NULL, so code that computes a length has to
// handle a timing with no end.
const QString DatabaseInitScripts::createTimingTable =
    table("CREATE TABLE IF NOT EXISTS \"Timing\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"uuid\" Text NOT NULL, "
          "\"parent_id\" Integer NOT NULL, "
          "\"parent_type\" Integer NOT NULL, "
          "\"start_date\" DateTime NOT NULL, "
          "\"stop_date\" DateTime, "
          "\"state\" Integer NOT NULL, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "\"changed_date\" DateTime NOT NULL, "
          "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// `parent_id` comes without a type column, so its ids are all read as belonging to one kind of
// parent. `task_date` may be NULL, and such rows have to be asked for with IS NULL, since `=` does
// not match them.
const QString DatabaseInitScripts::createChecklistTable =
    table("CREATE TABLE IF NOT EXISTS \"Checklist\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"uuid\" Text NOT NULL, "
          "\"parent_id\" Integer NOT NULL, "
          "\"title\" Text NOT NULL, "
          "\"task_date\" DateTime, "
          "\"state\" Integer NOT NULL, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "\"changed_date\" DateTime NOT NULL, "
          "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// Objects are attached through "Resources_Objects", so one resource can belong to several.
// `metadata` is required, so a resource with nothing to say there still needs a non-NULL text.
const QString DatabaseInitScripts::createResourceTable =
    table("CREATE TABLE IF NOT EXISTS \"Resource\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"uuid\" Text NOT NULL, "
          "\"type\" Integer NOT NULL, "
          "\"parent_id\" Integer, "
          "\"metadata\" Text NOT NULL, "
          "\"changed_date\" DateTime NOT NULL, "
          "\"creation_date\" DateTime NOT NULL, "
          "\"state\" Integer NOT NULL, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// `object_id` needs `object_type` beside it to name an object. With no foreign keys and no unique
// constraint, the table accepts a repeated link and keeps links whose resource or object has gone;
// whoever deletes either has to clear them.
const QString DatabaseInitScripts::createResourcesObjectsTable =
    table("CREATE TABLE IF NOT EXISTS \"Resources_Objects\" ("
          "\"id\" Integer PRIMARY KEY AUTOINCREMENT, "
          "\"resource_id\" Integer NOT NULL, "
          "\"object_id\" Integer NOT NULL, "
          "\"object_type\" Integer NOT NULL)");

// A dialog is one row with its whole content in `dialog_data`, so changing a part of it means
// writing the text again. There is no `state` column, so a query filtering by state, as for most
// other tables here, cannot be used on it.
const QString DatabaseInitScripts::createAiDialogTable =
    table("CREATE TABLE IF NOT EXISTS \"AiDialog\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"uuid\" Text NOT NULL, "
          "\"title\" Text NOT NULL, "
          "\"dialog_data\" Text NOT NULL, "
          "\"creation_date\" DateTime NOT NULL, "
          "\"changed_date\" DateTime NOT NULL, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// A tree of its own: `parent_id` refers to this table and not to "Folder", so an internal id from
// one must not be used in the other.
const QString DatabaseInitScripts::createFileFolderTable =
    table("CREATE TABLE IF NOT EXISTS \"FileFolder\" ("
          "\"internal_id\" Integer NOT NULL PRIMARY KEY AUTOINCREMENT, "
          "\"uuid\" Text NOT NULL, "
          "\"title\" Text NOT NULL, "
          "\"state\" Integer NOT NULL, "
          "\"type\" Integer NOT NULL, "
          "\"changed_date\" DateTime NOT NULL, "
          "\"creation_date\" DateTime NOT NULL, "
          "\"parent_id\" Integer, "
          "\"is_synced\" Boolean NOT NULL DEFAULT 0, "
          "CONSTRAINT \"lnk_FileFolder_FileFolder\" FOREIGN KEY (\"parent_id\") REFERENCES "
          "\"FileFolder\"(\"internal_id\"), "
          "CONSTRAINT \"unique_id\" UNIQUE (\"uuid\"))");

// Makes the text for a plain index over whole columns; the partial and expression indexes are
// written out in `readIndexes` instead. As the name alone decides whether the index exists,
// changing the columns under an old name does nothing in a database that already has it; a changed
// index needs a new name or a drop first.
QString DatabaseInitScripts::createIndex(const QString &name, const QString &tableName,
                                         const QStringList &columns)
{
    // The names go in without quotes, so they have to be plain identifiers and not SQL keywords.
    // "sorting_list_index" with two columns becomes `CREATE INDEX IF NOT EXISTS sorting_list_index
    // ON Sorting(list_type, list_id);`.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3);")
        .arg(name, tableName, columns.join(QStringLiteral(", ")));
}

// Indexes shaped to particular reads, many of them holding enough columns to answer without
// visiting the table. SQLite uses a partial one only when the query's own conditions imply the
// index's WHERE, so a read that drops `repetition IS NULL` also loses those indexes. The
// statements need the tables to exist and can be run again without effect.
const QStringList &DatabaseInitScripts::readIndexes()
{
    // The expressions in `task_open_order_index` help only a query that orders by the same
    // expressions. `end_date IS NULL` is 0 for a task with an end date, which puts those first.
    // The comparison of the two NULL tests is 1 when both dates are set or both missing, else 0:
    // among tasks with the same end date, one without a start (1 = 0 gives 0) comes before one
    // with a start (0 = 0 gives 1); among those without an end, one with a start comes first.
    static const QStringList statements = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_day_end_index ON Task(state, end_date, status) "
                       "WHERE repetition IS NULL"),
        // Every key a day's list splits and orders its open tasks by, so that a long day's keys are
        // read from the index alone instead of one table row per task.
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_open_keys_index ON Task(state, end_date, status, "
                       "start_date, creation_date, completion_date, uuid, title, repetition) "
                       "WHERE repetition IS NULL AND state = 0"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_day_completion_index ON Task(state, completion_date) "
                       "WHERE repetition IS NULL"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_day_start_index ON Task(state, start_date) "
                       "WHERE repetition IS NULL AND end_date IS NULL"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS project_day_end_index ON Project(state, end_date, status)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS project_day_completion_index ON Project(state, "
                       "completion_date)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS project_day_start_index ON Project(state, start_date) "
                       "WHERE end_date IS NULL"),
        // The series, a few hundred among all tasks: a day and the markers find them here instead of
        // reading the whole table.
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_series_index ON Task(start_date) "
                       "WHERE repetition IS NOT NULL"),
        // Which projects hold a series in any state, without visiting their done tasks; the rule in
        // the index makes it the one SQLite takes for that question.
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_series_parent_index ON Task(parent_id, repetition) "
                       "WHERE repetition IS NOT NULL"),
        // Which series can reach a list's first rows by their stored dates, and how many cannot,
        // without a row of each.
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_series_keys_index ON Task(state, status, end_date, "
                       "start_date, uuid, repetition) WHERE repetition IS NOT NULL"),
        // The events of a series within a few weeks of its occurrence, among years of them.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS event_object_date_index ON Event(object_uuid, event_date)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ctx_task_context_id_index ON Contexts_Tasks(context_id)"),
        // The tasks linked to a few contexts (the priority ones, which lists leave out) without a link
        // row each.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ctx_task_context_task_index ON Contexts_Tasks(context_id, task_id)"),
        // Cover the counts and the per-context link reads, which otherwise fetch a task row (or a link
        // row) for every task: the links of a task, the tasks in a state, the tasks of a project.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ctx_task_link_index ON Contexts_Tasks(task_id, context_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS task_state_status_index ON Task(state, status)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS task_parent_counts_index ON Task(parent_id, state, status, "
            "repetition)"),
        // The folders' subtree counts walk the folders and count the projects below each one.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS folder_parent_counts_index ON Folder(parent_id, state, status)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS project_parent_counts_index ON Project(parent_id, state, status)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ctx_project_context_id_index ON Contexts_Projects(context_id)"),
        // The open one-off tasks in the order of a list's head (see task_keys::HeadRead), so that a
        // list found by what its tasks are not, where no other index narrows the rows, reads its
        // first rows by walking this one and stops there instead of sorting every open task.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS task_open_order_index ON Task(state, status, end_date IS NULL, "
            "end_date, ((start_date IS NULL) = (end_date IS NULL)), start_date, creation_date, "
            "completion_date, uuid, title) WHERE repetition IS NULL AND state = 0"),
        // Covers the time cards' subtree read: the timings of each visited object without their rows.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS timing_span_index ON Timing(parent_type, parent_id, state, "
            "start_date, stop_date)"),
    };
    return statements;
}

// Defines one index constant by a call of `createIndex`. The column names are the variable
// arguments, so their commas need no extra care, and the closing semicolon is part of the macro,
// which is why the uses below have none.
#define QV_INDEX(member, name, tableName, ...)                                                               \
    const QString DatabaseInitScripts::member = DatabaseInitScripts::createIndex(                            \
        QStringLiteral(name), QStringLiteral(tableName), QStringList { __VA_ARGS__ });

// In the indexes over two columns below, the order matters: SQLite can search by the first column
// alone or by both, but not efficiently by the second alone. `event_type_date_index` thus finds
// the events of a type within a range of dates, not the events of a date whatever their type.
QV_INDEX(createTaskStateIndex, "task_state_index", "Task", QStringLiteral("state"))
QV_INDEX(createTaskParentIdIndex, "task_parent_id_index", "Task", QStringLiteral("parent_id"))
QV_INDEX(createTaskFavoriteIndex, "task_favorite_index", "Task", QStringLiteral("favorite"))
QV_INDEX(createTaskSyncedIndex, "task_synced_index", "Task", QStringLiteral("is_synced"))
QV_INDEX(createTaskRepetitionIndex, "task_repetition_index", "Task", QStringLiteral("repetition"))
QV_INDEX(createTaskRepEndDateIndex, "task_rep_end_date_index", "Task", QStringLiteral("repetition_end_date"))
QV_INDEX(createCtxTaskIdIndex, "ctx_task_id_index", "Contexts_Tasks", QStringLiteral("task_id"))
QV_INDEX(createProjectStateIndex, "project_state_index", "Project", QStringLiteral("state"))
QV_INDEX(createProjectParentIdIndex, "project_parent_id_index", "Project", QStringLiteral("parent_id"))
QV_INDEX(createProjectFavoriteIndex, "project_favorite_index", "Project", QStringLiteral("favorite"))
QV_INDEX(createProjectSyncedIndex, "project_synced_index", "Project", QStringLiteral("is_synced"))
QV_INDEX(createCtxProjectIdIndex, "ctx_project_id_index", "Contexts_Projects", QStringLiteral("project_id"))
QV_INDEX(createFolderStateIndex, "folder_state_index", "Folder", QStringLiteral("state"))
QV_INDEX(createFolderParentIdIndex, "folder_parent_id_index", "Folder", QStringLiteral("parent_id"))
QV_INDEX(createFolderFavoriteIndex, "folder_favorite_index", "Folder", QStringLiteral("favorite"))
QV_INDEX(createFolderSyncedIndex, "folder_synced_index", "Folder", QStringLiteral("is_synced"))
QV_INDEX(createContextStateIndex, "context_state_index", "Context", QStringLiteral("state"))
QV_INDEX(createContextParentIdIndex, "context_parent_id_index", "Context", QStringLiteral("parent_id"))
QV_INDEX(createContextFavoriteIndex, "context_favorite_index", "Context", QStringLiteral("favorite"))
QV_INDEX(createContextSyncedIndex, "context_synced_index", "Context", QStringLiteral("is_synced"))
QV_INDEX(createEventObjectUuidIndex, "event_object_uuid_index", "Event", QStringLiteral("object_uuid"))
QV_INDEX(createEventTypeDateIndex, "event_type_date_index", "Event", QStringLiteral("event_type"),
         QStringLiteral("event_date"))
QV_INDEX(createReminderObjectIdIndex, "reminder_object_id_index", "Reminder", QStringLiteral("object_type"),
         QStringLiteral("object_id"))
QV_INDEX(createReminderSyncedIndex, "reminder_synced_index", "Reminder", QStringLiteral("is_synced"))
QV_INDEX(createSortingListIndex, "sorting_list_index", "Sorting", QStringLiteral("list_type"),
         QStringLiteral("list_id"))
QV_INDEX(createTimingStateIndex, "timing_state_index", "Timing", QStringLiteral("state"))
QV_INDEX(createTimingObjectIdIndex, "timing_object_id_index", "Timing", QStringLiteral("parent_type"),
         QStringLiteral("parent_id"))
QV_INDEX(createTimingSyncedIndex, "timing_synced_index", "Timing", QStringLiteral("is_synced"))
QV_INDEX(createChecklistSyncedIndex, "checklist_synced_index", "Checklist", QStringLiteral("is_synced"))
QV_INDEX(createChecklistParentIdTaskDateIndex, "checklist_parent_id_task_date_index", "Checklist",
         QStringLiteral("parent_id"), QStringLiteral("task_date"))
QV_INDEX(createResourceSyncedIndex, "resource_synced_index", "Resource", QStringLiteral("is_synced"))
QV_INDEX(createResourceTypeIndex, "resource_type_index", "Resource", QStringLiteral("type"))
QV_INDEX(createResourceParentRelationIndex, "resource_parent_relation_index", "Resources_Objects",
         QStringLiteral("object_id"), QStringLiteral("object_type"))
QV_INDEX(createResourceIdRelationIndex, "resource_id_relation_index", "Resources_Objects",
         QStringLiteral("resource_id"))
QV_INDEX(createFileFolderStateIndex, "filefolder_state_index", "FileFolder", QStringLiteral("state"))
QV_INDEX(createFileFolderParentIdIndex, "filefolder_parent_id_index", "FileFolder",
         QStringLiteral("parent_id"))
QV_INDEX(createFileFolderSyncedIndex, "filefolder_synced_index", "FileFolder", QStringLiteral("is_synced"))
QV_INDEX(createFileFolderTypeIndex, "filefolder_type_index", "FileFolder", QStringLiteral("type"))

#undef QV_INDEX

std::vector<SqlStatement> DatabaseInitScripts::creationScript()
{
    // Tables first, then indexes: CREATE INDEX fails when its table is absent, and IF NOT EXISTS
    // does not change that. A new constant has no effect on new databases until it is added to
    // this list or to the steps below.
    const QStringList texts = {
        createContextTable,
        createFolderTable,
        createProjectTable,
        createTaskTable,
        createContextsProjectsTable,
        createContextsTasksTable,
        createEventTable,
        createConfigTable,
        createReminderTable,
        createSortingTable,
        createTimingTable,
        createChecklistTable,
        createResourceTable,
        createResourcesObjectsTable,
        createAiDialogTable,
        createTaskStateIndex,
        createTaskParentIdIndex,
        createTaskFavoriteIndex,
        createTaskSyncedIndex,
        createTaskRepetitionIndex,
        createTaskRepEndDateIndex,
        createCtxTaskIdIndex,
        createProjectStateIndex,
        createProjectParentIdIndex,
        createProjectFavoriteIndex,
        createProjectSyncedIndex,
        createCtxProjectIdIndex,
        createFolderStateIndex,
        createFolderParentIdIndex,
        createFolderFavoriteIndex,
        createFolderSyncedIndex,
        createContextStateIndex,
        createContextParentIdIndex,
        createContextFavoriteIndex,
        createContextSyncedIndex,
        createEventObjectUuidIndex,
        createEventTypeDateIndex,
        createReminderObjectIdIndex,
        createReminderSyncedIndex,
        createSortingListIndex,
        createTimingStateIndex,
        createTimingObjectIdIndex,
        createTimingSyncedIndex,
        createChecklistSyncedIndex,
        createChecklistParentIdTaskDateIndex,
        createResourceSyncedIndex,
        createResourceTypeIndex,
        createResourceParentRelationIndex,
        createResourceIdRelationIndex,
    };
    std::vector<SqlStatement> script;
    // 15 tables and 34 indexes from the list, 3 inserts and 4 statements for "FileFolder" make 56.
    // The number only saves reallocations; a longer script would still fit.
    script.reserve(56);
    // These statements have no placeholders, so their value lists are empty.
    for (const QString &text : texts)
        script.push_back({ text, {} });
    // The inserts come after the tables they fill. They are plain INSERTs, so unlike the
    // statements before them they cannot be repeated: on a database that already holds these uuids
    // the UNIQUE constraints make them fail.
    script.push_back(createSystemProjects());
    script.push_back(createSystemFolders());
    script.push_back(createSystemContexts());
    // "FileFolder" gets no built-in rows and is not referenced by another table, so it can come
    // last, as long as its table precedes its indexes.
    script.push_back({ createFileFolderTable, {} });
    script.push_back({ createFileFolderStateIndex, {} });
    script.push_back({ createFileFolderParentIdIndex, {} });
    script.push_back({ createFileFolderSyncedIndex, {} });
    return script;
}

// The statement is built on the first call and lives until the program ends, so callers may keep
// the reference; `creationScript` copies it. Its titles stay as they were translated at that
// moment.
const SqlStatement &DatabaseInitScripts::createSystemProjects()
{
    static const SqlStatement statement = systemInsert("Project", kSystemProjects, true);
    return statement;
}

// Passes false to get the shorter column list, since "Folder" has none of the three extra project
// dates and naming them would make the statement fail.
const SqlStatement &DatabaseInitScripts::createSystemFolders()
{
    static const SqlStatement statement = systemInsert("Folder", kSystemFolders, false);
    return statement;
}

// The children name their parents by the literal ids 1 and 6, so this has to run while the table's
// id counter is at its start. AUTOINCREMENT goes on from the highest id ever given, even after
// rows are deleted; had the counter stood at 20, "priority" would get 21 while "priority1" still
// pointed at 1.
const SqlStatement &DatabaseInitScripts::createSystemContexts()
{
    static const SqlStatement statement = systemInsert("Context", kSystemContexts, false);
    return statement;
}

// The uuids of the 2 projects, 3 folders and 20 contexts, 25 in all, in an order unlike that of
// the arrays. The list is not derived from them, so an object added to or removed from an array
// has to be changed here too.
const QStringList &DatabaseInitScripts::systemUuids()
{
    static const QStringList uuids = {
        QStringLiteral("vorn_box"),  QStringLiteral("1_step_actions"), QStringLiteral("work"),
        QStringLiteral("personal"),  QStringLiteral("learning"),       QStringLiteral("priority"),
        QStringLiteral("color"),     QStringLiteral("priority1"),      QStringLiteral("priority2"),
        QStringLiteral("priority3"), QStringLiteral("priority4"),      QStringLiteral("aqua"),
        QStringLiteral("blue"),      QStringLiteral("brown"),          QStringLiteral("deep_purple"),
        QStringLiteral("gold"),      QStringLiteral("grey"),           QStringLiteral("light_green"),
        QStringLiteral("orange"),    QStringLiteral("purple"),         QStringLiteral("red"),
        QStringLiteral("morning"),   QStringLiteral("evening"),        QStringLiteral("home"),
        QStringLiteral("office"),
    };
    return uuids;
}

// Maps uuid to translated title for the built-in objects of all three kinds. `systemInsert` takes
// its titles from here, so a title in the map is the same as the one first written to the database
// in this run.
const QHash<QString, QString> &systemObjectTitles()
{
    // The lambda runs once, on the first call, and its result is kept. The language has to be set
    // up before that, since a later switch does not change the titles already in the map.
    static const QHash<QString, QString> titles = [] {
        QHash<QString, QString> result;
        // `insert` replaces the value of a key it already has, so the map has one entry per object
        // only because the uuids differ across the arrays.
        auto add = [&result](const SystemObject &object) {
            result.insert(QString::fromLatin1(object.uuid), translate(QString::fromLatin1(object.titleKey)));
        };
        for (const SystemObject &object : kSystemProjects)
            add(object);
        for (const SystemObject &object : kSystemFolders)
            add(object);
        for (const SystemObject &object : kSystemContexts)
            add(object);
        return result;
    }();
    return titles;
}
