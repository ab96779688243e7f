#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/menus/qv_menu_item.h"
#include "core/presentation/navigation/editor_request.h"
#include "core/presentation/widgets/route_menu_presenter.h"
#include "features/lists/common/object_status_change_event.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ServiceLocator;

// The "more" menu of the app bar for the current route (paste, sort, edit, activate or cancel,
// delete, export, the help article, the time tracker's period), and the object actions behind it
// that other screens use as well: editing, the delete flow with its confirmation, and moving a
// task to another project.
class PopupMenuHelper : public RouteMenuPresenter
{
public:
    // The stored status of a folder or project, read when its menu opens.
    struct ObjectInfo
    {
        QString title;
        QVObjectStatus status = QVObjectStatus::defaultStatus;
    };

    struct Dependencies
    {
        std::function<QString()> currentLocation;
        std::function<QDate()> dailyPlanDate;
        std::function<QCoro::Task<QDateTime>()> defaultEndTime;
        // Folders, projects and contexts; none when the object cannot be read.
        std::function<QCoro::Task<std::optional<ObjectInfo>>(QVObjectType, QString)> readObject;
        std::function<QCoro::Task<bool>(QVObjectType, QString)> hasContent;
        std::function<QCoro::Task<>(QVObjectType, QString)> deleteObject;
        std::function<void(ObjectStatusChangeEvent)> changeStatus;
        // Completes with true when the user confirmed.
        std::function<QCoro::Task<bool>(QWidget *, QString title, QString message)> confirm;
        std::function<void(QWidget *, QList<QVMenuItem>)> showMenu;
        std::function<void(QWidget *, EditorRequest)> openEditor;
        std::function<void(QWidget *, ObjectSelectionRequest)> selectObject;
        // Pushes a location over the current screen (the PDF previews).
        std::function<void(QString)> pushLocation;
        std::function<void(QString)> openExternalLink;
        // Closes the screen of a deleted object in the branch of `anchor`.
        std::function<void(QWidget *anchor)> closeObjectScreen;

        // Parts that are not in the application yet: while one is empty its entries are shown
        // disabled (sorting, the time tracker's period) or left out (paste).
        std::function<void(QWidget *, QVSortingListType, QString listId)> showSortingMenu;
        std::function<bool(QString location)> canPaste;
        std::function<void(QWidget *, QString location)> paste;
        // The time tracker's shown day and view type (0 day, 1 week, 2 month), and its change.
        std::function<std::pair<QDate, int>()> timeTrackerState;
        std::function<void(int viewType)> setTimeTrackerViewType;
    };

    explicit PopupMenuHelper(Dependencies services);

    // The menus of the program whose services `locator` holds, acting in its application; the
    // locator outlives them.
    static std::shared_ptr<PopupMenuHelper> ofProgram(ServiceLocator &locator);

    void showCurrentRouteMenu(QWidget *context) override;
    void showFor(QWidget *context, const QString &location);
    // Completes once the menu has been shown.
    QCoro::Task<> show(QWidget *context, QString location);

    void showMenuItems(QWidget *context, QList<QVMenuItem> items) const;
    // Opens the editor of a project, folder or context; other types open nothing.
    void editObject(QWidget *context, QVObjectType type, const QString &uuid) const;
    QCoro::Task<> deleteFolder(QWidget *context, QString uuid) const;
    QCoro::Task<> deleteContext(QWidget *context, QString uuid) const;
    QCoro::Task<> deleteProject(QWidget *context, QString uuid) const;
    void moveToAnotherProject(QWidget *context, const QString &taskUuid, const QString &projectUuid) const;

private:
    // None: no menu opens (an object route without an object).
    using Items = std::optional<QList<QVMenuItem>>;
    using Handler = QCoro::Task<Items> (PopupMenuHelper::*)(QWidget *, QString) const;

    static const QHash<QString, Handler> &handlers();
    QCoro::Task<Items> dailyPlanItems(QWidget *context, QString location) const;
    QCoro::Task<Items> vornBoxItems(QWidget *context, QString location) const;
    QCoro::Task<Items> projectItems(QWidget *context, QString location) const;
    QCoro::Task<Items> projectsItems(QWidget *context, QString location) const;
    QCoro::Task<Items> folderItems(QWidget *context, QString location) const;
    QCoro::Task<Items> contextItems(QWidget *context, QString location) const;
    QCoro::Task<Items> contextsItems(QWidget *context, QString location) const;
    QCoro::Task<Items> favoritesItems(QWidget *context, QString location) const;
    QCoro::Task<Items> aboutContextsItems(QWidget *context, QString location) const;
    QCoro::Task<Items> timeTrackerItems(QWidget *context, QString location) const;

    QCoro::Task<> deleteObject(QWidget *context, QVObjectType type, QString uuid) const;

    void addPaste(QList<QVMenuItem> &items, QWidget *context, const QString &location) const;
    QVMenuItem sortItem(QWidget *context, QVSortingListType type, QString listId) const;
    QVMenuItem exportItem(QString location) const;
    QVMenuItem aboutItem(const QString &titleKey, const QString &article) const;
    QVMenuItem editItem(QWidget *context, QVObjectType type, QString uuid) const;
    QVMenuItem statusItem(QVObjectType type, QString uuid, bool cancelled) const;
    QVMenuItem deleteItem(QWidget *context, QVObjectType type, QString uuid) const;

    Dependencies m_services;
};
