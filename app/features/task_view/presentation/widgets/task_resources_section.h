#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/resource_file_container.h"
#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <memory>

class TaskResourceActionButton;
class TaskViewBloc;

// The "attachments" section: four add buttons (file, audio, images, video). A button whose kind
// the attachment store holds offers the device and the stored files; otherwise it goes to the
// device at once. Until the store has answered, a button acts as if it held none.
class TaskResourcesSection : public QWidget
{
    Q_OBJECT

public:
    using FilesPicked = std::function<void(QList<PlatformFileData>)>;
    using Changed = std::function<void(QList<ResourceFileContainer>, QList<ResourceFileContainer>)>;
    struct Callbacks
    {
        FilesPicked filesPicked; // the file button raises its events itself
        FilesPicked imagesPicked;
        FilesPicked videosPicked;
        std::function<void(PlatformFileData)> audioNoteRecorded;
        Changed audioNotesChanged;
        Changed imagesChanged;
        Changed videosChanged;
    };
    enum Kind { file, audio, images, video };

    TaskResourcesSection(TaskViewBloc *bloc, std::shared_ptr<const TaskViewScreenDependencies> services,
                         Callbacks callbacks, QWidget *parent = nullptr);

    TaskResourceActionButton *button(Kind kind) const { return m_buttons[kind]; }
    // Whether the store answered that it holds files of the kind.
    bool storeHolds(Kind kind) const { return m_present[kind]; }
    // What a tap does: the device action, or the menu of both.
    void tap(Kind kind);
    // The last menu offered (device entry, stored files entry), for tests.
    QStringList lastMenu() const { return m_lastMenu; }

private:
    QCoro::Task<> askStore();
    QCoro::Task<> deviceAction(Kind kind);
    void storedAction(Kind kind);

    QPointer<TaskViewBloc> m_bloc;
    std::shared_ptr<const TaskViewScreenDependencies> m_services;
    Callbacks m_callbacks;
    std::array<TaskResourceActionButton *, 4> m_buttons {};
    std::array<bool, 4> m_present {};
    QStringList m_lastMenu;
};
