#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ListItemInfo;
class QVObject;

// The in-app object clipboard: one folder, project, context or task held in memory for the run
// (never the system clipboard, never written to disk), pasted as deep copies wherever the paste
// rules allow. A paste keeps the object held, so it can be pasted again.
class ClipboardManager
{
public:
    ClipboardManager() = default;

    // Called once by the start-up: where objects are read and copies written.
    void init(ObjectCommandDependencies services);

    // A list row's object, with the day the list shows it on (none clears the held day).
    QCoro::Task<> copyToClipboard(std::shared_ptr<const ListItemInfo> row,
                                  std::optional<QDateTime> selectedDate);
    // Holds the stored object; a day held from an earlier row copy is dropped. Attachments and
    // other kinds hold nothing new. Either way the clipboard change is broadcast. An object that
    // is not stored fails with QVException and leaves the clipboard as it was.
    QCoro::Task<> copyToClipboardByUuid(QString uuid, QVObjectType type);
    void clearClipboard();

    bool hasObject() const { return bool(m_heldObject); }
    std::shared_ptr<const QVObject> heldObject() const { return m_heldObject; }
    std::optional<QDateTime> heldDate() const { return m_heldDate; }

    // Whether the held object may go under a parent of `parentType`: a folder into a folder, a
    // context into a context, a project into a folder, a task into a project.
    bool canPaste(QVObjectType parentType) const;
    // A task or a project is held.
    bool canPasteToDailyPlan() const;
    // Pastes a deep copy under the parent (none: the top level); `endDate`, when given, is the
    // day the copy's end date moves to. Nothing happens when the parent cannot take the object.
    QCoro::Task<> pasteToParent(std::optional<QString> parentUuid, QVObjectType parentType,
                                std::optional<QDateTime> endDate = std::nullopt);

private:
    QCoro::Task<> hold(QString uuid, QVObjectType type);
    // The services handed to init(); throws QVException before it.
    const ObjectCommandDependencies &services() const;

    // None until init(): the manager is registered before the stores it reads through exist.
    std::optional<ObjectCommandDependencies> m_services;
    std::shared_ptr<const QVObject> m_heldObject;
    std::optional<QDateTime> m_heldDate;
};
