/*
 * Checks how model objects are read from database rows and written back. The tests build a row as
 * a QVariantMap and pass it through RowView to RowMapper<T>::fromRow, or hand an object to toRow
 * and look at the columns and values that come out. The cases cover defaults for missing values,
 * the errors for missing or mistyped ones, the column order, and the sub-select that stands for a
 * parent. The last test turns table names into object kinds through row_values::typeFromTable. No
 * database is opened: SQL is compared as text with its bound values.
 */
#include "core/data/database/database_errors.h"
#include "core/data/mapper/checklist_field_table.h"
#include "core/data/mapper/folder_field_table.h"
#include "core/data/mapper/project_field_table.h"
#include "core/data/mapper/resource_field_table.h"
#include "core/data/mapper/row_errors.h"
#include "core/data/mapper/row_values.h"
#include "core/data/mapper/sorting_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/data/mapper/timing_field_table.h"
#include "core/domain/model/unknown_enum_code_exception.h"

#include <gtest/gtest.h>

namespace {

// A pair with QVariant() still inserts its key, so a test can tell a column that is present but
// NULL from one that is left out. If a key is given twice, the later value replaces the earlier
// one.
QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap result;
    for (const auto &[key, value] : values)
        result.insert(QLatin1String(key), value);
    return result;
}

// If the variant holds something else, such as a plain NULL, value<>() gives a default-made
// SqlFragment, so the comparison in the test fails instead of the program.
SqlFragment fragment(const QVariant &value)
{
    return value.value<SqlFragment>();
}

TEST(RowRecordsTest, MissingValuesReadAsTheirDefaults)
{
    // Two kinds of missing are mixed here: four columns are present but NULL, while uuid,
    // internal_id and the parent are not in the row at all. Both have to end in the default. The
    // state is 2.9, which truncates to 2; rounding would give 3.
    const QVTask task = RowMapper<QVTask>::fromRow(RowView(row({ { "favorite", QVariant() },
                                                                 { "is_synced", QVariant() },
                                                                 { "image_id", QVariant() },
                                                                 { "repetition", QVariant() },
                                                                 { "state", 2.9 } })));
    EXPECT_EQ(task.state, QVObjectState::completed); // a real number is truncated
    EXPECT_FALSE(task.isFavorite);
    EXPECT_FALSE(task.isSynced);
    EXPECT_EQ(task.imageId, 0);
    EXPECT_EQ(task.uuid, QString());
    EXPECT_FALSE(task.repetition);
    EXPECT_FALSE(task.internalId);
    EXPECT_FALSE(task.parentUuid);

    // A list order keeps a missing flag, state and date absent and writes them back as NULL.
    const QVSorting sorting = RowMapper<QVSorting>::fromRow(RowView(row({ { "type", 3 },
                                                                          { "list_type", 0 },
                                                                          { "list_id", QStringLiteral("p") },
                                                                          { "is_synced", QVariant() } })));
    // The same NULL is_synced that becomes plain false for a task stays absent here.
    EXPECT_FALSE(sorting.isSynced);
    EXPECT_FALSE(sorting.state);
    // NULL has to come back out as NULL and not as 0, or reading and saving a list order would
    // turn an unknown flag into a definite "not synced".
    EXPECT_TRUE(RowMapper<QVSorting>::toRow(sorting).value(QStringLiteral("is_synced")).isNull());
    EXPECT_TRUE(RowMapper<QVSorting>::toRow(sorting).value(QStringLiteral("changed_date")).isNull());
}

TEST(RowRecordsTest, RequiredOrMistypedValuesFailTheRow)
{
    const QVariantMap item = row({ { "uuid", QStringLiteral("c") }, { "title", QStringLiteral("x") } });
    const auto checklist = [](const QVariantMap &values) {
        return RowMapper<QVChecklist>::fromRow(RowView(values));
    };
    // The item has no "parent", and a checklist entry cannot be read without one. The same row
    // with the parent added passes below, which shows that the parent alone was the cause. Rows
    // are read from "parent" but written to "parent_id".
    EXPECT_THROW(checklist(item), RowTypeException);
    QVariantMap withParent = item;
    withParent.insert(QStringLiteral("parent"), QStringLiteral("t"));
    EXPECT_EQ(checklist(withParent).parentUuid, QStringLiteral("t"));

    // For a resource the folder is optional, so a row with just a uuid is enough.
    EXPECT_FALSE(
        RowMapper<QVResource>::fromRow(RowView(row({ { "uuid", QStringLiteral("r") } }))).fileFolderUuid);
    const auto task = [](const QVariantMap &values) { return RowMapper<QVTask>::fromRow(RowView(values)); };
    // Text is not converted to a number, although QVariant itself could turn "1" into 1. The next
    // check is the reverse: a number is not accepted as a title.
    EXPECT_THROW(task(row({ { "state", QStringLiteral("1") } })), RowTypeException);
    EXPECT_THROW(task(row({ { "title", 5 } })), RowTypeException);
    // The value is text, so it passes the check of its kind and fails on its content, hence the
    // different exception.
    EXPECT_THROW(task(row({ { "repetition", QStringLiteral("[1]") } })), RepetitionFormatException);
    // This row has no parent_type, start_date or changed_date. The row at the end of the
    // sub-select test supplies them and gets as far as the enum check.
    EXPECT_THROW(RowMapper<QVTiming>::fromRow(
                     RowView(row({ { "uuid", QStringLiteral("x") }, { "parent", QStringLiteral("t") } }))),
                 RowTypeException);
}

TEST(RowRecordsTest, ColumnsAreWrittenInTableOrder)
{
    // QStringList compares length and order, so an added, renamed or moved column fails here.
    // Default objects are enough, because a column is listed even when its value is not set.
    EXPECT_EQ(
        RowMapper<QVTask>::toRow(QVTask()).columns(),
        QStringList(
            { "uuid",          "title",        "memo",       "state",           "type",
              "contexts",      "status",       "repetition", "internal_id",     "parent_id",
              "creation_date", "changed_date", "favorite",   "is_synced",       "sync_fields",
              "image_id",      "start_date",   "end_date",   "completion_date", "repetition_end_date" }));
    // Unlike a task, a project has icon_id in place of image_id and neither of the repetition
    // columns.
    EXPECT_EQ(RowMapper<QVProject>::toRow(QVProject()).columns(),
              QStringList({ "uuid", "title", "memo", "state", "type", "contexts", "status", "internal_id",
                            "parent_id", "creation_date", "changed_date", "favorite", "is_synced",
                            "sync_fields", "icon_id", "start_date", "end_date", "completion_date" }));
    EXPECT_EQ(RowMapper<QVChecklist>::toRow(QVChecklist()).columns(),
              QStringList({ "uuid", "title", "state", "internal_id", "parent_id", "changed_date", "is_synced",
                            "task_date" }));
    // Just the column names count here, so the values that blank() fills in do not matter.
    EXPECT_EQ(RowMapper<QVTiming>::toRow(FieldTable<QVTiming>::blank()).columns(),
              QStringList({ "uuid", "internal_id", "parent_id", "parent_type", "is_synced", "start_date",
                            "stop_date", "state", "changed_date" }));
}

TEST(RowRecordsTest, ParentsAreReferencedByASubSelectWithTheUuidBound)
{
    QVProject project;
    // The quote would end an SQL text literal if the uuid were pasted into the statement. It has
    // to appear unchanged in the bound values while the SQL keeps its "?".
    project.parentUuid = QStringLiteral("it's");
    const SqlFragment reference =
        fragment(RowMapper<QVProject>::toRow(project).value(QStringLiteral("parent_id")));
    EXPECT_EQ(reference.sql, QStringLiteral("SELECT \"internal_id\" FROM \"Folder\" WHERE \"uuid\" = ?"));
    EXPECT_EQ(reference.values, QVariantList { QStringLiteral("it's") });

    // Without a parent the column is a plain NULL, not a sub-select that finds nothing.
    EXPECT_TRUE(RowMapper<QVFolder>::toRow(QVFolder()).value(QStringLiteral("parent_id")).isNull());

    // The table a timing's parent is looked up in follows from its parent type, so each type is
    // paired with the table expected in the SQL.
    const struct
    {
        QVObjectType parentType;
        const char *table;
    } timings[] = { { QVObjectType::task, "Task" },
                    { QVObjectType::context, "Context" },
                    { QVObjectType::fileFolder, "FileFolder" } };
    for (const auto &c : timings) {
        const QVTiming timing(QStringLiteral("x"), c.parentType, QDateTime());
        // The closing quote is part of the searched text, so a longer table name with the same
        // beginning would not match.
        EXPECT_TRUE(fragment(RowMapper<QVTiming>::toRow(timing).value(QStringLiteral("parent_id")))
                        .sql.contains(QStringLiteral("FROM \"%1\"").arg(QLatin1String(c.table))))
            << c.table;
    }
    // The other columns are filled in so that the row fails on parent_type 12, a code with no
    // matching kind, and not on a missing value.
    const QVariantMap outside = row({ { "uuid", QStringLiteral("x") },
                                      { "parent", QStringLiteral("t") },
                                      { "parent_type", 12 },
                                      { "start_date", 0 },
                                      { "changed_date", 0 } });
    EXPECT_THROW(RowMapper<QVTiming>::fromRow(RowView(outside)), UnknownEnumCodeException);
}

TEST(RowRecordsTest, TableNamesGiveTheirKinds)
{
    // Upper and lower case make no difference to the lookup.
    for (const char *name : { "task", "TASK", "Task" })
        EXPECT_EQ(row_values::typeFromTable(QLatin1String(name)), QVObjectType::task) << name;
    EXPECT_EQ(row_values::typeFromTable(QStringLiteral("sorting")), QVObjectType::sorting);
    EXPECT_THROW(row_values::typeFromTable(QStringLiteral("Checklist")), UnimplementedError);
    // FileFolder is refused here even though QVObjectType has fileFolder and a timing may have
    // such a parent.
    EXPECT_THROW(row_values::typeFromTable(QStringLiteral("FileFolder")), UnimplementedError);
    // A missing name is a range error, kept apart from a table name that has no kind.
    EXPECT_THROW(row_values::typeFromTable(QString()), RowRangeException);
}

} // namespace
