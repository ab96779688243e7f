// Every stored kind written to its row and to its wire record, compared with files recorded from an
// earlier build: column names and order, stored values, wire keys in order and date texts must not
// change. QV_GOLDEN_RECORD=1 rewrites the files.

#include "core/data/api/wire_mappers.h"
#include "core/data/database/object_getter.h"
#include "core/data/mapper/row_mappers.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <gtest/gtest.h>

#include <ctime>

// A namespace of its own: the files of this program share one translation unit.
namespace field_table_golden {
namespace {

// Berlin: dates on both sides of its daylight-saving changes, far enough from UTC that an instant
// written as a wall-clock value (or the other way round) shows.
class BerlinTime
{
public:
    BerlinTime()
        : m_saved(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        // The old value is already saved by the initialisers above. tzset() then makes the C
        // library read the variable again; without it, local times could still use the zone in
        // force before.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~BerlinTime()
    {
        // An unset variable and an empty one both give an empty byte array, so the flag decides
        // whether to put the value back or remove it.
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the environment a second time when it is destroyed, possibly while
    // another scope is still using the zone.
    BerlinTime(const BerlinTime &) = delete;
    BerlinTime &operator=(const BerlinTime &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

QDateTime local(int year, int month, int day, int hour, int minute, int second)
{
    // Takes the process's zone as it is at the call, so a BerlinTime has to be alive by then.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Made inside the zone's scope: a local date-time takes its offset when it is made. Creation just
// before the spring change, change just after the doubled autumn hour.
QDateTime created()
{
    // Two seconds before clocks jump from 2:00 to 3:00. Berlin is still one hour ahead of UTC, so
    // the instant is 00:59:58 UTC.
    return local(2026, 3, 29, 1, 59, 58);
}
QDateTime changed()
{
    // Fifteen seconds after the repeated hour has ended and back at one hour ahead: 02:00:15 UTC.
    return local(2026, 10, 25, 3, 0, 15);
}
// Wall-clock dates: just after the spring gap, the end of the doubled hour, late on New Year's Eve.
QDateTime started()
{
    // Already summer time, so this is 01:00:07 UTC. It is only nine seconds after created(),
    // although the clock readings are more than an hour apart.
    return local(2026, 3, 29, 3, 0, 7);
}
QDateTime ends()
{
    // This reading occurs twice that night, at 00:59:59 and at 01:59:59 UTC. Written as a
    // wall-clock value it stays the same; turned into an instant it depends on which of the two is
    // chosen.
    return local(2026, 10, 25, 2, 59, 59);
}
QDateTime done()
{
    // Less than a minute before midnight, so a shift of one hour forward would change the day, the
    // month and the year.
    return local(2026, 12, 31, 23, 59, 1);
}

// Quotes, a line break and accented letters test the escaping, and the emoji takes two UTF-16
// units in a QString, so a cut or miscounted string would show.
const QString kTitle = QStringLiteral("Čaj \"zelený\" 🍵, naïve\nzweite Zeile");
// Adds a tab, a backslash, a slash and Japanese text, which JSON writers and SQL bindings may each
// treat differently.
const QString kMemo = QStringLiteral("# Notiz\n- [x] erledigt\t→ ✓ \\ / 日本語");

// Writes one stored value as a single line that also tells its type, so a value that keeps its
// text but changes its type still differs from the recorded file.
QString valueText(const QVariant &value)
{
    // Tested first, so an absent value reads NULL whatever type it has. In Qt 6 a variant holding
    // a null QString is not itself null and goes on to the string case.
    if (value.isNull())
        return QStringLiteral("NULL");
    // A column can hold a piece of SQL instead of a plain value. The exact type is compared as
    // well, because canConvert() alone would also accept types that merely convert to it.
    if (value.canConvert<SqlFragment>() && value.metaType() == QMetaType::fromType<SqlFragment>()) {
        const SqlFragment fragment = value.value<SqlFragment>();
        QStringList values;
        // Bound values go through the same function, so one int 7 bound to a fragment appears as 7
        // (int) after the SQL text.
        for (const QVariant &bound : fragment.values)
            values.append(valueText(bound));
        // Both arguments are given in one call, which replaces them in a single pass. Chained
        // calls would also replace a marker that happened to stand in the SQL.
        return QStringLiteral("SQL(%1; %2)").arg(fragment.sql, values.join(QStringLiteral(", ")));
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        // JSON does the quoting: the string is put into an array of one and the brackets are cut
        // off. The text a"b becomes ["a\"b"], eight bytes, of which the middle six stay. Line
        // breaks become \n, so the value fits on one line.
        const QByteArray quoted =
            QJsonDocument(QJsonArray { value.toString() }).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    }
    case QMetaType::Bool:
        // Kept apart from the integers, so a flag stored as true does not look the same as one
        // stored as 1.
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The type name separates 7 (int) from 7 (qlonglong), so a column bound with another
        // integer width is noticed.
        return QStringLiteral("%1 (%2)").arg(value.toString(), QLatin1String(value.typeName()));
    default:
        // Takes whatever else a column may hold. The type name comes first, so even a type without
        // a text form leaves a readable line.
        return QStringLiteral("%1: %2").arg(QLatin1String(value.typeName()), value.toString());
    }
}

// Goes through the row in the map's own order and does not sort, which makes the column order part
// of what is compared.
QString rowText(const ColumnMap &row)
{
    QString text;
    for (const auto &[column, value] : row)
        text += column + QStringLiteral(" = ") + valueText(value) + QLatin1Char('\n');
    return text;
}

template<typename T> ColumnMap rowOf(const T &object)
{
    // The qualified name is needed: without it the call would find this template itself.
    return row_mappers::rowOf(object);
}

// The row as the object SELECT gives it back: the parent's uuid under "parent".
QVariantMap resultRow(const ColumnMap &row, const std::optional<QString> &parentUuid)
{
    // This map sorts by column name, so the getter sees a different order from the one written and
    // has to find its values by name.
    QVariantMap result;
    for (const auto &[column, value] : row) {
        if (column != QLatin1String("parent_id"))
            result.insert(column, value);
    }
    // Without a parent the key is missing altogether and is not present with a null value.
    if (parentUuid)
        result.insert(QStringLiteral("parent"), *parentUuid);
    return result;
}

template<typename T> QByteArray wireOf(const T &object)
{
    // The bytes are kept as the mapper produced them. Passing them through a QJsonObject first
    // would sort the keys and hide a change in their order.
    return wire_mappers::toJson(object).toJson();
}

template<typename T> T fromWire(const QByteArray &bytes)
{
    // Text that is not a JSON object gives an empty one here, so a broken record shows up as
    // missing fields in the part read back.
    return wire_mappers::fromJson<T>(QJsonDocument::fromJson(bytes).object());
}

// Collects the text of one kind section by section and compares it with the recorded file at the
// end. The order in which a test adds its sections is part of the recorded text, so moving a call
// changes the result.
class Golden
{
public:
    explicit Golden(QString kind)
        : m_kind(std::move(kind))
    { }

    void section(const QString &name, const QString &body)
    {
        // The body is appended after arg() has run, so a percent sign in the data is not taken for
        // a marker.
        m_text += QStringLiteral("[%1]\n").arg(name) + body;
        // Ends the body with a line break if it lacks one: x becomes x plus a break, while a row
        // text that already ends in one is left alone. The next heading thus starts on its own
        // line.
        if (!body.endsWith(QLatin1Char('\n')))
            m_text += QLatin1Char('\n');
    }

    // The row written, then the row of the object read back from it.
    template<typename T>
    void rows(const QString &variant, const T &object, const std::optional<QString> &parent)
    {
        const ColumnMap row = rowOf(object);
        section(QStringLiteral("row %1").arg(variant), rowText(row));
        // The parent is passed separately because the row's own parent_id is not handed to the
        // getter. Writing the object again turns a field lost or altered in reading into a visible
        // difference between the two sections.
        const T read = ObjectGetter<T>::toObject(resultRow(row, parent));
        section(QStringLiteral("row %1 read back").arg(variant), rowText(rowOf(read)));
    }

    // The record sent, and the record of the object read back from it.
    template<typename T> void wire(const QString &variant, const T &object)
    {
        const QByteArray bytes = wireOf(object);
        section(QStringLiteral("wire %1").arg(variant), QString::fromUtf8(bytes));
        // Goes from record to object and back to a record. A field the reader ignores is present
        // in the first section and missing or at its default in this one.
        section(QStringLiteral("wire %1 read back").arg(variant),
                QString::fromUtf8(wireOf(fromWire<T>(bytes))));
    }

    // Belongs at the end of a test, once all sections are in. The assertions return from this
    // function only, which is why it returns void and has nothing to do after them.
    void check() const
    {
        // The source directory is a string literal joined in at compile time, so the path does not
        // depend on where the test is started.
        const QString path =
            QStringLiteral(QV_SOURCE_DIR "/tests/core/data/repository/golden/%1.txt").arg(m_kind);
        // An unset variable counts as 0 and leads to the comparison. When recording, the function
        // returns without comparing, so such a run says nothing about whether the output is still
        // the same.
        if (qEnvironmentVariableIntValue("QV_GOLDEN_RECORD") == 1) {
            // Opening a file for writing does not create its directory, so a missing one is made
            // first.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(m_text.toUtf8());
            return;
        }
        QFile file(path);
        // A kind without a recorded file fails here instead of passing with nothing to compare.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString recorded = QString::fromUtf8(file.readAll());
        const QStringList expected = recorded.split(QLatin1Char('\n'));
        const QStringList actual = m_text.split(QLatin1Char('\n'));
        // Runs to the end of the longer text. Past the end of a list value() gives an empty
        // string, so with 10 recorded lines and 12 written ones the eleventh is compared with an
        // empty text and is not skipped.
        for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
            // Stops at the first difference, because a single inserted line would shift the rest
            // and report each of them. The line number counts from 1, as editors do.
            ASSERT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString())
                << m_kind.toStdString() << ".txt line " << i + 1;
        }
    }

private:
    QString m_kind;
    QString m_text;
};

// The changed-field names that name every field the kind sends.
template<typename T> void changeEverything(T &object, const QStringList &names)
{
    // Replaces the whole set, so names given earlier in the test do not survive.
    object.syncFields = SyncFields::fromRange(names);
}

// One list serves tasks, projects, folders and contexts. The last entry stands for a name the
// mapper does not know, so the files also record what such a name leads to.
const QStringList kContainerNames = {
    QStringLiteral("completion_date"), QStringLiteral("favorite"),
    QStringLiteral("title"),           QStringLiteral("uuid"),
    QStringLiteral("changed_date"),    QStringLiteral("start_date"),
    QStringLiteral("contexts"),        QStringLiteral("icon_id"),
    QStringLiteral("repetition"),      QStringLiteral("memo"),
    QStringLiteral("state"),           QStringLiteral("not_a_field"),
};

// Fills the members that the container-like kinds and checklist items have in common. It relies on
// the member names alone, so a kind that lacks one of them fails to compile.
template<typename T> void setObjectFields(T &object, const QString &uuid)
{
    // This is 2 to the power of 32 plus 15. An id cut to 32 bits anywhere on the way would come
    // out as 15.
    object.internalId = 4'294'967'311;
    object.uuid = uuid;
    object.title = kTitle;
    object.memo = kMemo;
    object.state = QVObjectState::hidden;
    object.parentUuid = QStringLiteral("parent-ü-1");
    object.creationDate = created();
    object.changedDate = changed();
    object.isFavorite = true;
    object.isSynced = true;
}

// Uuid, title, state and both dates stay, so the bare variant is still a complete object and
// differs only in what is removed here. The favourite flag is turned off as well, which records
// both of its values.
template<typename T> void clearObjectFields(T &object)
{
    object.internalId.reset();
    object.memo.reset();
    object.parentUuid.reset();
    object.syncFields = {};
    object.isSynced = false;
    object.isFavorite = false;
}

template<typename T> void setPlanned(T &object)
{
    // Used for tasks and projects. Values set here that clearPlanned() leaves alone, the share
    // type and the status, appear in both variants.
    object.shareType = QVShareType::teamwork;
    object.objectStatus = QVObjectStatus::cancelled;
    object.startDate = started();
    object.endDate = ends();
    object.completionDate = done();
    // Deliberately unsorted and with one non-ASCII entry: a list that was sorted or re-encoded on
    // the way would not match.
    object.contextUuids = { QStringLiteral("ctx-b"), QStringLiteral("ctx-a"), QStringLiteral("ctx-ä") };
}

template<typename T> void clearPlanned(T &object)
{
    object.startDate.reset();
    object.endDate.reset();
    object.completionDate.reset();
    object.contextUuids.clear();
}

// Run with the same values in two variants: every field set and every optional field absent.
template<typename T, typename Fill, typename Clear> std::pair<T, T> variants(T object, Fill fill, Clear clear)
{
    // The bare object is copied from the filled one and then cleared, so the two differ in nothing
    // but what clear removes.
    fill(object);
    T bare = object;
    clear(bare);
    return { object, bare };
}

TEST(FieldTableGoldenTest, Task)
{
    // Comes before any date is made, since local times depend on it, and is destroyed last, when
    // the test is done with its dates.
    const BerlinTime zone;
    Golden golden(QStringLiteral("task"));
    auto [full, bare] = variants(
        QVTask(),
        [](QVTask &task) {
            setObjectFields(task, QStringLiteral("task-uuid-1"));
            setPlanned(task);
            task.imageId = 7;
            // A rule with a list of days; the monthly rule further down is made without one, so
            // both forms of the constructor are recorded.
            task.repetition = Repetition(RepetitionType::byDaysOfWeek, 2, 5, { 1, 3, 7 });
            // These names are meant for the stored row. They have to be removed again before the
            // complete wire record is written.
            task.syncFields = { QStringLiteral("favorite"), QStringLiteral("end_date") };
        },
        [](QVTask &task) {
            clearObjectFields(task);
            clearPlanned(task);
            task.repetition.reset();
        });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.parentUuid);
    // A rule that ends: the stored day of its last occurrence.
    QVTask ending = full;
    // Changes only the repetition of a copy, so any other difference between this section and the
    // full row comes from the rule.
    ending.repetition = Repetition(RepetitionType::monthly, 1, 3);
    golden.rows(QStringLiteral("ending rule"), ending, ending.parentUuid);
    // With names in the set, only the changed fields would be sent. The emptied copy gives the
    // whole record, while full keeps its names for the later step.
    QVTask whole = full;
    whole.syncFields = {};
    golden.wire(QStringLiteral("full"), whole);
    golden.wire(QStringLiteral("bare"), bare);
    // Alters full itself and so has to follow the rows and the copy made from it. The partial
    // record is then added as a plain section, because it is not meant to be read back into a
    // complete object.
    changeEverything(full, kContainerNames);
    golden.section(QStringLiteral("wire changed fields"), QString::fromUtf8(wireOf(full)));
    golden.check();
}

TEST(FieldTableGoldenTest, Project)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("project"));
    auto [full, bare] = variants(
        QVProject(),
        [](QVProject &project) {
            setObjectFields(project, QStringLiteral("project-uuid-1"));
            setPlanned(project);
            // The clearing step does not touch the icon, so 42 appears in the bare project too.
            project.iconId = 42;
            project.syncFields = { QStringLiteral("icon_id") };
        },
        [](QVProject &project) {
            clearObjectFields(project);
            clearPlanned(project);
        });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.parentUuid);
    // As for the task, the complete record needs a copy without names, and the original is used
    // for the changed fields afterwards.
    QVProject whole = full;
    whole.syncFields = {};
    golden.wire(QStringLiteral("full"), whole);
    golden.wire(QStringLiteral("bare"), bare);
    changeEverything(full, kContainerNames);
    golden.section(QStringLiteral("wire changed fields"), QString::fromUtf8(wireOf(full)));
    golden.check();
}

TEST(FieldTableGoldenTest, Folder)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("folder"));
    auto [full, bare] = variants(
        QVFolder(),
        [](QVFolder &folder) {
            setObjectFields(folder, QStringLiteral("folder-uuid-1"));
            // Set one by one, as setPlanned() would also fill dates and contexts, which are not
            // given to a folder here.
            folder.shareType = QVShareType::teamwork;
            folder.objectStatus = QVObjectStatus::archived;
            folder.iconId = 13;
            // Two names, so the row also records how a list of several is joined.
            folder.syncFields = { QStringLiteral("title"), QStringLiteral("memo") };
        },
        [](QVFolder &folder) { clearObjectFields(folder); });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.parentUuid);
    QVFolder whole = full;
    whole.syncFields = {};
    golden.wire(QStringLiteral("full"), whole);
    golden.wire(QStringLiteral("bare"), bare);
    changeEverything(full, kContainerNames);
    golden.section(QStringLiteral("wire changed fields"), QString::fromUtf8(wireOf(full)));
    golden.check();
}

TEST(FieldTableGoldenTest, Context)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("context"));
    auto [full, bare] = variants(
        QVContext(),
        [](QVContext &context) {
            setObjectFields(context, QStringLiteral("context-uuid-1"));
            context.type = QVContextType::color;
            context.iconId = 9;
            // This name appears only in the rows; for the partial record the shared list replaces
            // it.
            context.syncFields = { QStringLiteral("parent") };
        },
        [](QVContext &context) { clearObjectFields(context); });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.parentUuid);
    QVContext whole = full;
    whole.syncFields = {};
    golden.wire(QStringLiteral("full"), whole);
    golden.wire(QStringLiteral("bare"), bare);
    changeEverything(full, kContainerNames);
    golden.section(QStringLiteral("wire changed fields"), QString::fromUtf8(wireOf(full)));
    golden.check();
}

TEST(FieldTableGoldenTest, FileFolder)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("file_folder"));
    auto [full, bare] = variants(
        QVFileFolder(),
        [](QVFileFolder &folder) {
            setObjectFields(folder, QStringLiteral("file-folder-uuid-1"));
            folder.type = QVFileFolderType::audio;
        },
        [](QVFileFolder &folder) { clearObjectFields(folder); });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.parentUuid);
    // No changed-field names were set on this kind, so full can be sent as it is and there is no
    // section for changed fields.
    golden.wire(QStringLiteral("full"), full);
    golden.wire(QStringLiteral("bare"), bare);
    golden.check();
}

TEST(FieldTableGoldenTest, Checklist)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("checklist"));
    auto [full, bare] = variants(
        QVChecklist(),
        [](QVChecklist &item) {
            setObjectFields(item, QStringLiteral("checklist-uuid-1"));
            // Overrides the hidden state set by the shared function one line earlier, so this
            // order of the two matters.
            item.state = QVObjectState::completed;
            // Midnight in Berlin on this day is 22:00 UTC on the day before. A date handled as an
            // instant in UTC would therefore fall on 24 October.
            item.taskDate = local(2026, 10, 25, 0, 0, 0);
        },
        [](QVChecklist &item) {
            clearObjectFields(item);
            item.taskDate.reset();
        });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    // The bare item has lost its parent, yet a parent uuid is supplied for reading it back. The
    // section read back may therefore name a parent that the row written does not.
    golden.rows(QStringLiteral("bare"), bare, QStringLiteral("parent-ü-1"));
    golden.wire(QStringLiteral("full"), full);
    golden.wire(QStringLiteral("bare"), bare);
    golden.check();
}

TEST(FieldTableGoldenTest, Resource)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("resource"));
    // The file name has quotes and an umlaut inside text that is itself stored as one value, so it
    // may be escaped more than once. The last number does not fit into 32 bits.
    const QString metaData = QVFileResource::encodeMetaData(QStringLiteral("Bericht Ü \"1\".pdf"),
                                                            QStringLiteral("x/orig.pdf"), 1234567890123);
    auto [full, bare] = variants(
        QVResource(QVResourceType::video, created(), metaData, QStringLiteral("file-folder-uuid-1")),
        [](QVResource &resource) {
            // Filled by hand, because a resource does not get the title, memo and parent that the
            // shared function sets.
            resource.internalId = 77;
            resource.uuid =
                QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0");
            resource.changedDate = changed();
            resource.state = QVObjectState::deleted;
            resource.isSynced = true;
        },
        [](QVResource &resource) {
            resource.internalId.reset();
            resource.fileFolderUuid.reset();
            resource.isSynced = false;
        });
    // The file folder takes the place of the parent: its uuid is what the object is given when
    // read back.
    golden.rows(QStringLiteral("full"), full, full.fileFolderUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.fileFolderUuid);
    golden.wire(QStringLiteral("full"), full);
    golden.wire(QStringLiteral("bare"), bare);
    golden.check();
}

TEST(FieldTableGoldenTest, Timing)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("timing"));
    auto [full, bare] = variants(
        QVTiming(QStringLiteral("project-uuid-1"), QVObjectType::project, started()),
        [](QVTiming &timing) {
            timing.internalId = 5;
            timing.uuid = QStringLiteral("timing-uuid-1");
            // The stop falls in the repeated hour, while the start is just after the spring gap,
            // so both changes of the clock are covered by one timing.
            timing.stopDate = ends();
            timing.state = QVObjectState::archived;
            timing.changedDate = changed();
            timing.isSynced = true;
        },
        [](QVTiming &timing) {
            // Without a stop date the bare variant records how a timing that has not ended is
            // written.
            timing.internalId.reset();
            timing.stopDate.reset();
            timing.isSynced = false;
        });
    golden.rows(QStringLiteral("full"), full, full.parentUuid);
    golden.rows(QStringLiteral("bare"), bare, bare.parentUuid);
    golden.wire(QStringLiteral("full"), full);
    golden.wire(QStringLiteral("bare"), bare);
    QVTiming ofTask = full;
    // Only the parent's type changes; the uuid still reads project-uuid-1. Whatever differs
    // between the two row sections therefore depends on the type alone.
    ofTask.parentType = QVObjectType::task;
    golden.rows(QStringLiteral("of a task"), ofTask, ofTask.parentUuid);
    golden.wire(QStringLiteral("of a task"), ofTask);
    golden.check();
}

TEST(FieldTableGoldenTest, Event)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("event"));
    QVEvent event;
    event.internalId = 12;
    event.objectUuid = QStringLiteral("task-uuid-1");
    event.type = QVEventType::cancelled;
    // Midnight before the spring change, still one hour ahead of UTC, is 23:00 UTC on 28 March, so
    // a mix-up of day and instant moves the date back by one.
    event.date = local(2026, 3, 29, 0, 0, 0);
    event.isSynced = true;
    // An event names its object in a field of its own, so no parent is added to the row that is
    // read.
    golden.rows(QStringLiteral("full"), event, std::nullopt);
    QVEvent bare = event;
    bare.internalId.reset();
    bare.isSynced = false;
    golden.rows(QStringLiteral("bare"), bare, std::nullopt);
    // Added as a plain section: the record is only written here, not read back.
    golden.section(QStringLiteral("wire full"), QString::fromUtf8(wireOf(event)));
    golden.check();
}

TEST(FieldTableGoldenTest, Sorting)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("sorting"));
    QVSorting sorting;
    sorting.internalId = 3;
    sorting.listType = QVSortingListType::checklist;
    sorting.listId = QStringLiteral("task-uuid-1_1774738800");
    sorting.type = QVSortingType::manually;
    // Neither sorted nor in reverse order, since the sequence is the content of this object and
    // must survive storage unchanged.
    sorting.listItems = QStringList { QStringLiteral("b"), QStringLiteral("ä"), QStringLiteral("a") };
    sorting.isSynced = true;
    sorting.state = QVObjectState::deleted;
    sorting.changedDate = changed();
    golden.rows(QStringLiteral("full"), sorting, std::nullopt);
    QVSorting bare = sorting;
    bare.internalId.reset();
    bare.listItems.reset();
    // The flag, the state and the change date are optional for this kind. Removing them is
    // different from setting false or a default: the file records how a value that was never given
    // is stored.
    bare.isSynced.reset();
    bare.state.reset();
    bare.changedDate.reset();
    golden.rows(QStringLiteral("bare"), bare, std::nullopt);
    golden.check();
}

TEST(FieldTableGoldenTest, AiDialog)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("ai_dialog"));
    // The first entry has line breaks, non-ASCII text and two list items, the second an empty text
    // and an empty list. Together they show whether empty parts are kept or dropped when the
    // dialog is stored.
    AiDialogData dialog({ { QStringLiteral("Wie spät? 🕒"),
                            QStringLiteral("Antwort\n**fett**"),
                            { QStringLiteral("https://a.example/ü"), QStringLiteral("b") } },
                          { QStringLiteral("second"), QStringLiteral(""), {} } },
                        created());
    dialog.internalId = 8;
    dialog.uuid = QStringLiteral("dialog-uuid-1");
    dialog.changedDate = changed();
    dialog.isSynced = true;
    golden.rows(QStringLiteral("full"), dialog, std::nullopt);
    AiDialogData bare = dialog;
    bare.internalId.reset();
    bare.isSynced = false;
    golden.rows(QStringLiteral("bare"), bare, std::nullopt);
    golden.check();
}

// Reminders are read only: the stored row and the object read from it.
TEST(FieldTableGoldenTest, Reminder)
{
    const BerlinTime zone;
    Golden golden(QStringLiteral("reminder"));
    // Writes the object's fields directly, as there is no row to compare for a kind that is not
    // written. An absent optional reads none, which keeps it apart from a stored 0.
    const auto text = [](const QVReminder &reminder) {
        // The date is followed by the number of its time specification: the ISO text of a local
        // time carries no offset, so the text alone would not say how the value was interpreted.
        return QStringLiteral("internalId = %1\ntype = %2\nobjectId = %3\nownerObjectType = %4\n"
                              "dateType = %5\noffset = %6\ndateTime = %7\n")
            .arg(reminder.internalId ? QString::number(*reminder.internalId) : QStringLiteral("none"),
                 enumText(reminder.type), QString::number(reminder.objectId),
                 enumText(reminder.ownerObjectType),
                 reminder.dateType ? enumText(*reminder.dateType) : QStringLiteral("none"),
                 reminder.offset ? QString::number(*reminder.offset) : QStringLiteral("none"),
                 reminder.dateTime ? reminder.dateTime->toString(Qt::ISODate) + QLatin1Char(' ') +
                         QString::number(reminder.dateTime->timeSpec())
                                   : QStringLiteral("none"));
    };
    // Raw values under their column names, as a query would deliver them. The flag, the state and
    // both dates at the end belong to the row but are not among the fields printed.
    const QVariantMap full = { { QStringLiteral("internal_id"), 21 },
                               { QStringLiteral("object_id"), 4 },
                               { QStringLiteral("object_type"), 2 },
                               { QStringLiteral("type"), 1 },
                               { QStringLiteral("date_type"), 1 },
                               { QStringLiteral("offset"), 90 },
                               { QStringLiteral("date_time"), 1774753207 },
                               { QStringLiteral("is_synced"), 1 },
                               { QStringLiteral("state"), 0 },
                               { QStringLiteral("creation_date"), 1 },
                               { QStringLiteral("changed_date"), 2 } };
    golden.section(QStringLiteral("object full"), text(ObjectGetter<QVReminder>::toObject(full)));
    // The columns stay in the map with a null value, as a query returns them for NULL. Removing
    // the keys would test a different case.
    QVariantMap bare = full;
    for (const char *column : { "internal_id", "date_type", "offset", "date_time" })
        bare.insert(QLatin1String(column), QVariant());
    golden.section(QStringLiteral("object bare"), text(ObjectGetter<QVReminder>::toObject(bare)));
    golden.check();
}

} // namespace
} // namespace field_table_golden
