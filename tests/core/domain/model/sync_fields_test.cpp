/*
 * Checks which field names an edit has to send to the server. prepareSyncFieldsFor compares a
 * stored object with the values from an editor and returns the changed names in a fixed order,
 * followed by uuid and changed_date. For an object that is not synced, names still pending from
 * earlier edits are added at the end. Without a change the list stays empty, and which fields are
 * compared depends on the kind of object.
 */
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/sync_fields_handler_mixin.h"

#include <gtest/gtest.h>

namespace {

QDateTime dayAt(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0), Qt::LocalTime);
}

// Completion date, contexts and rule are filled so that clearing or altering them counts as a
// change, while memo and start date are left empty so that setting them does. The pending names
// are moved in, as the parameter is the test's own copy.
QVTask storedTask(bool synced, SyncFields pending = {})
{
    QVTask task;
    task.uuid = QStringLiteral("t");
    task.title = QStringLiteral("Title");
    task.parentUuid = QStringLiteral("p");
    task.endDate = dayAt(10, 9);
    task.completionDate = dayAt(11, 9);
    task.contextUuids = { QStringLiteral("a"), QStringLiteral("b") };
    task.repetition = Repetition(RepetitionType::daily);
    task.isSynced = synced;
    task.syncFields = std::move(pending);
    return task;
}

// What the task editor passes for an unchanged task.
SyncFieldValues unchanged(const QVTask &task)
{
    // Each field compared for a task has to be passed on, because one left out counts as having no
    // value. Icon and state are missing here since they are not compared for tasks.
    return { .title = task.title,
             .memo = task.memo,
             .parent = task.parentUuid,
             .favorite = task.isFavorite,
             .startDate = task.startDate,
             .endDate = task.endDate,
             .completionDate = task.completionDate,
             .contexts = task.contextUuids,
             .repetition = task.repetition };
}

// A list keeps the sequence, so the expectations check the order of the names and not just their
// presence.
QStringList names(const SyncFields &fields)
{
    return fields.values();
}

} // namespace

TEST(SyncFields, NeverSyncedObjectWithoutPendingNamesNeedsNone)
{
    // The empty values differ from the task in title, dates and more. The result is still empty,
    // so it comes from the object being unsynced with nothing pending, not from a lack of changes.
    const QVTask task = storedTask(false);
    EXPECT_TRUE(SyncFieldsHandlerMixin::prepareSyncFieldsFor(task, {}).isEmpty());
}

TEST(SyncFields, ChangedNamesThenIdentityThenPending)
{
    const QVTask synced = storedTask(true);
    SyncFieldValues values = unchanged(synced);
    EXPECT_TRUE(SyncFieldsHandlerMixin::prepareSyncFieldsFor(synced, values).isEmpty());

    values.title = QStringLiteral("New title");
    EXPECT_EQ(names(SyncFieldsHandlerMixin::prepareSyncFieldsFor(synced, values)),
              QStringList({ "title", "uuid", "changed_date" }));

    // Pending names of an unsynced object follow; a pending name already present stays in place.
    const QVTask unsynced = storedTask(false, { QStringLiteral("memo"), QStringLiteral("end_date") });
    // The end date is both changed and pending. It is listed once, at its place among the changed
    // names, and only memo is added after changed_date.
    values = unchanged(unsynced);
    values.endDate = dayAt(12, 9);
    EXPECT_EQ(names(SyncFieldsHandlerMixin::prepareSyncFieldsFor(unsynced, values)),
              QStringList({ "end_date", "uuid", "changed_date", "memo" }));

    // Nothing changed: empty, pending names or not.
    EXPECT_TRUE(SyncFieldsHandlerMixin::prepareSyncFieldsFor(unsynced, unchanged(unsynced)).isEmpty());
}

TEST(SyncFields, WhatCountsAsADifference)
{
    const QVTask task = storedTask(true);
    struct Case
    {
        const char *why;
        std::function<void(SyncFieldValues &)> edit;
        QStringList expected;
    };
    // The comparison is stricter than it may seem: no memo differs from an empty one, contexts in
    // another order differ, and the same moment in UTC differs from local time although QDateTime
    // calls the two equal. The order case edits the rule first and the title later, yet the title
    // leads the result.
    const std::vector<Case> cases = {
        { "absent key is no value",
          [](SyncFieldValues &v) { v.completionDate.reset(); },
          { "completion_date", "uuid", "changed_date" } },
        { "no memo to empty memo",
          [](SyncFieldValues &v) { v.memo = QString(); },
          { "memo", "uuid", "changed_date" } },
        { "contexts reordered",
          [](SyncFieldValues &v) {
              v.contexts = QStringList { "b", "a" };
          },
          { "contexts", "uuid", "changed_date" } },
        { "same moment in UTC",
          [](SyncFieldValues &v) { v.endDate = v.endDate->toUTC(); },
          { "end_date", "uuid", "changed_date" } },
        { "rule period",
          [](SyncFieldValues &v) { v.repetition = Repetition(RepetitionType::daily, 2); },
          { "repetition", "uuid", "changed_date" } },
        { "order follows the table",
          [](SyncFieldValues &v) {
              v.repetition.reset();
              v.favorite = true;
              v.title = QStringLiteral("x");
              v.startDate = dayAt(1, 1);
          },
          { "title", "favorite", "start_date", "repetition", "uuid", "changed_date" } },
        // Icon and state are compared for projects only.
        { "icon and state ignored for tasks",
          [](SyncFieldValues &v) {
              v.iconId = 5;
              v.state = QVObjectState::completed;
          },
          {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case edits fresh values, so no change leaks into the next one. The task is synced,
        // which keeps pending names out of the expected lists.
        SyncFieldValues values = unchanged(task);
        c.edit(values);
        EXPECT_EQ(names(SyncFieldsHandlerMixin::prepareSyncFieldsFor(task, values)), c.expected);
    }
}

TEST(SyncFields, FieldsComparedPerKind)
{
    QVProject project;
    project.isSynced = true;
    project.iconId = 2;
    const SyncFieldValues projectValues { .title = QString(),
                                          .favorite = false,
                                          .iconId = 3,
                                          .state = QVObjectState::active,
                                          .repetition = Repetition(RepetitionType::daily) };
    // Contexts (no value vs an empty list) and the icon differ; the rule is not compared for projects.
    EXPECT_EQ(names(SyncFieldsHandlerMixin::prepareSyncFieldsFor(project, projectValues)),
              QStringList({ "contexts", "icon_id", "uuid", "changed_date" }));

    // For a context, the start date, the context list and the icon passed here add no name, and
    // without a changed field uuid and changed_date are left out too.
    QVContext context;
    context.isSynced = true;
    const SyncFieldValues contextValues { .title = QString(),
                                          .favorite = false,
                                          .startDate = dayAt(1, 1),
                                          .contexts = QStringList { "x" },
                                          .iconId = 4 };
    EXPECT_TRUE(SyncFieldsHandlerMixin::prepareSyncFieldsFor(context, contextValues).isEmpty());
}
