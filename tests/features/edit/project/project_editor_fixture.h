/*
 * Prepares what the project editor's tests share: the editor's services over the base fixture's
 * database, short ways to make dates, rows and stored projects, and a wait for the bloc. The bloc
 * tests use it directly and the screen tests derive from it.
 */
#pragma once

#include "core/data/repository/reminder_data_repository.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "features/edit/project/edit_project_bloc.h"
#include "features/edit/project/project_editor_dependencies.h"
#include "support/small_editors_fixture.h"

#include <QtCore/QSet>

// The project editor over a fresh database, its sounds and usage events recorded.
class ProjectEditorTest : public SmallEditorsTest
{
protected:
    void SetUp() override
    {
        SmallEditorsTest::SetUp();
        // The member below copied `editorServices` when the fixture was constructed, before the
        // base `SetUp` had run, so it is taken again here.
        projectServices.objects = editorServices;
    }

    static QDateTime may(int day, int hour = 0, int minute = 0) { return at(day, hour, minute, 5); }

public:
    // `change` is applied before the save, so its values reach the database. Use the returned
    // project when the internal id is needed.
    QVProject storedProject(const QString &uuid, std::function<void(QVProject &)> change = {})
    {
        QVProject value = object<QVProject>(uuid);
        if (change)
            change(value);
        return save(value);
    }

protected:
    static QStringList fieldsOf(const QVProject &project)
    {
        return QStringList(project.syncFields.begin(), project.syncFields.end());
    }
    static SelectionListItem row(const QString &uuid)
    {
        SelectionListItem item;
        item.uuid = uuid;
        item.title = uuid.toUpper();
        return item;
    }
    void settle(EditProjectBloc &bloc)
    {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    }

    ProjectEditorDependencies projectServices { .objects = editorServices,
                                                .dateTimePickers = std::make_shared<DateTimePickers>(),
                                                .deviceSettings = deviceSettings,
                                                .reminders =
                                                    std::make_shared<ReminderDataRepository>(source) };
};
