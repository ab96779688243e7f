#pragma once

#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/presentation/bloc/bloc.h"
#include "features/edit/context/context_events_handler.h"
#include "features/edit/project/edit_project_state.h"
#include "features/edit/project/project_editor_dependencies.h"
#include "features/edit/project/save_project_use_case.h"

#include <functional>
#include <optional>

// The state holder of the project editor: keeps what the user edits and writes it on `save`, once.
// It serves three uses: a new project (no project), a stored project, and a task turned into a
// project (a prepared, unstored project and the task's uuid): that save stores the project and
// deletes the task in one transaction. A save asked for runs to its end although the editor may
// close meanwhile: the editor hands the holder over with `release`, and it deletes itself after its
// last event. A save that the database refuses (a full disk, a file that may not be written) stores
// nothing and leaves the edit in the holder for another save.
class EditProjectBloc : public Bloc<EditProjectEvent, EditProjectState>
{
    Q_OBJECT

public:
    using OnSaved = std::function<void(const QVProject &)>;

    struct Inputs
    {
        QList<SelectionListItem> contextItems;
        std::optional<QString> taskUuid; // the task being turned into this project
        std::optional<QVProject> project; // none: a new project
        std::optional<QDateTime> endDate; // used when the project has none
        bool isFavorite = false; // for a new project
        OnSaved onSaved;
        std::optional<QVFolder> parentFolder;
        bool showMemo = false;
    };

    EditProjectBloc(ProjectEditorDependencies services, Inputs inputs, QObject *parent = nullptr);

    // The row the folder field shows for a stored folder.
    static SelectionListItem parentItemOf(const QVFolder &folder);
    // The icon entry of a stored icon id; entry 0 for an id outside the table.
    static ProjectIconItem projectIconOf(qint64 iconId);

    const std::optional<QVProject> &project() const { return m_project; }
    const std::optional<QString> &taskUuid() const { return m_taskUuid; }
    bool isSaveRequested() const { return m_saveRequested; }
    // Raises the save; from then on `release` keeps the holder until the save has run.
    void requestSave();
    // Ends the holder for its editor: at once, or after the save that was asked for has run.
    void release();

Q_SIGNALS:
    // The save asked for has ended. `keepEditing`: the database failed and nothing was stored; the
    // holder keeps the edit and takes another `requestSave`. Otherwise it was stored.
    void saveEnded(bool keepEditing);

protected:
    QCoro::Task<> onEvent(EditProjectEvent event) override;

private:
    static void beside(QCoro::Task<> read);
    QCoro::Task<> initColorContexts();
    QCoro::Task<> initReminders();
    QCoro::Task<> save();
    // The pair after one side was set to `date`, kept in order.
    std::pair<std::optional<QDateTime>, std::optional<QDateTime>>
    validateDates(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) const;
    SaveProjectUseCase::Values saveValues() const;
    void finishSave();
    // After a save that the database refused: ready for another save, or gone with its editor.
    void keepAfterFailedSave();

    ObjectEditorDependencies m_services;
    Required<ReminderRepository> m_reminders;
    std::shared_ptr<const DeviceSettings> m_deviceSettings;
    std::optional<QVProject> m_project;
    std::optional<QString> m_taskUuid;
    OnSaved m_onSaved;
    ContextEventsHandler m_contextEvents;
    // A stored icon id outside the table is kept until the user picks an icon.
    bool m_keepStoredIcon = false;
    std::optional<SaveProjectUseCase> m_saveProject;
    bool m_saveRequested = false;
    bool m_saveDone = false;
    bool m_released = false;
};
