#pragma once

#include "core/presentation/menus/qv_menu_item.h"
#include "core/presentation/navigation/editor_request.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QWidget;
class ServiceLocator;

// The creation menu of the create button and Ctrl+N: the kinds of object that can be created at
// a location, each opening its editor with the values of the location (parent, favourite mark, the
// shown day). Where only one kind makes sense the editor opens at once. The menu checks nothing;
// the editors decide what they allow.
class EditDialogsHelper
{
public:
    struct Dependencies
    {
        // The day the daily plan shows.
        std::function<QDate()> dailyPlanDate;
        // The default end time of new tasks (its hour and minute count).
        std::function<QCoro::Task<QDateTime>()> defaultEndTime;
        std::function<void(QWidget *anchor, EditorRequest request)> openEditor;
        std::function<void(QWidget *anchor, QList<QVMenuItem> items)> showMenu;
    };

    explicit EditDialogsHelper(Dependencies services);

    // The menu of the program whose services `locator` holds, over its application's navigation,
    // its settings, editors and popups; the locator outlives it.
    static std::shared_ptr<EditDialogsHelper> ofProgram(ServiceLocator &locator);

    // Starts showing the menu (or the editor) of `location` under `anchor` and returns at once.
    void showFor(QWidget *anchor, const QString &location);
    // The same; completes once the menu is shown or the editor asked for.
    QCoro::Task<> show(QWidget *anchor, QString location);

    // "/" + the first path segment of a location: "/folder" for "/folder/<uuid>/<route id>".
    static QString routeKey(const QString &location);
    // The colour and priority contexts, whose lists hold no sub-contexts.
    static bool isSpecialContext(const QString &uuid);

private:
    using Handler = std::function<QCoro::Task<>(EditDialogsHelper &, QWidget *, QString)>;

    static const QHash<QString, Handler> &handlers();
    QCoro::Task<> handleDailyPlan(QWidget *anchor);
    void handleContext(QWidget *anchor, const QString &location);
    void handleUniversal(QWidget *anchor);

    QVMenuItem taskItem(QWidget *anchor, EditorRequest request, bool addTaskIcon = false) const;
    QVMenuItem projectItem(QWidget *anchor, EditorRequest request) const;
    QVMenuItem folderItem(QWidget *anchor, EditorRequest request) const;
    QVMenuItem contextItem(QWidget *anchor, EditorRequest request) const;
    void open(QWidget *anchor, EditorRequest request) const;

    Dependencies m_services;
};
