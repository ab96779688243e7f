/*
 * Adds inspector state holders to the timer tests and takes them down with the test. inspector()
 * creates a holder, enters it in `blocs`, requests its data and waits until it is idle, so objects
 * the first read should find must be saved beforehand.
 */
#pragma once

#include "core/common/localization/localization.h"
#include "features/inspector_view/domain/inspector_dependencies.h"
#include "features/inspector_view/presentation/bloc/inspector_view_bloc.h"
#include "support/timer_fixture.h"

#include <memory>

// The timer test's database and services, and inspector state holders over them that go with the
// test.
class InspectorTest : public TimerTest
{
protected:
    void TearDown() override
    {
        // The order matters: close, wait until running work has ended, then delete, since that
        // work still uses the holder. The base class comes last because the holders work on its
        // source and services.
        for (InspectorViewBloc *bloc : blocs) {
            bloc->close();
            EXPECT_TRUE(testing_support::waitUntil([bloc] { return !bloc->isBusy(); }));
            delete bloc;
        }
        blocs.clear();
        TimerTest::TearDown();
    }

    InspectorDependencies inspectorServices()
    {
        return InspectorDependencies {
            .projects = std::make_shared<ProjectDataRepository>(source),
            .folders = std::make_shared<FolderDataRepository>(source),
            .contexts = std::make_shared<ContextDataRepository>(source),
            .tasks = std::make_shared<TaskDataRepository>(source),
            .timings = timings,
            .settings = settings,
            .deviceSettings = deviceSettings,
            .commands = { .transactions = std::make_shared<DataTransactionRunner>(source),
                          .changes = changes },
            .uuidBreadcrumbs =
                [source = source](QVObjectType type, QStringList uuids) {
                    return source->getParentBreadcrumbList(std::move(uuids), type, QStringLiteral("uuid"));
                },
        };
    }

    // A state holder of the kind on the uuid, after its first read.
    InspectorViewBloc *inspector(std::optional<QString> uuid, InspectorType type)
    {
        auto *bloc = new InspectorViewBloc(inspectorServices(), std::move(uuid), type);
        blocs.append(bloc);
        bloc->add(IVRequestDataEvent {});
        idle(bloc);
        return bloc;
    }
    // Lets the holder finish what it was given and what the broadcasts started.
    static void idle(InspectorViewBloc *bloc)
    {
        // On a timeout this leaves idle only; the caller goes on with the failure recorded.
        ASSERT_TRUE(testing_support::settle([bloc] { return !bloc->isBusy(); }));
    }
    static const InspectorItemData *item(const InspectorViewBloc *bloc)
    {
        // Null while no data has been loaded. The pointer leads into the holder's state, so fetch
        // it again after each event.
        const auto &data = bloc->state().inspectorData;
        return data ? &data->itemData : nullptr;
    }

    // Saved at once with the given parent and status; without a parent the folder has no
    // `parentUuid`.
    QVFolder folderObject(const QString &uuid, std::optional<QString> parent = std::nullopt,
                          QVObjectStatus status = QVObjectStatus::defaultStatus)
    {
        QVFolder value = object<QVFolder>(uuid);
        value.parentUuid = std::move(parent);
        value.objectStatus = status;
        return save(value);
    }
    QVProject projectObject(const QString &uuid, std::optional<QString> parent = std::nullopt,
                            QVObjectStatus status = QVObjectStatus::defaultStatus)
    {
        QVProject value = object<QVProject>(uuid);
        value.parentUuid = std::move(parent);
        value.objectStatus = status;
        return save(value);
    }

    QList<InspectorViewBloc *> blocs;
};
