/*
 * Turns the report of a refused activation into a two-button error dialog. The object's type picks
 * the message and its parent's type picks the place to go. The main button hands that place to the
 * opener stored at construction, which is either the caller's function or a detached branch
 * navigation. The dialog runs detached as well, so the report is handled without waiting for the
 * user's answer.
 */
#include "core/presentation/listeners/object_status_error_listener.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/cancelled_parent_info.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/message_dialogs.h"

#include <QtWidgets/QWidget>

namespace {

// An empty result means that the type has no refusal message; showRefusal then logs a warning and
// shows no dialog.
std::optional<QString> messageKeyOf(QVObjectType type)
{
    switch (type) {
    case QVObjectType::folder:
        return QStringLiteral("cancel_category_error");
    case QVObjectType::project:
        return QStringLiteral("cancel_project_error");
    case QVObjectType::task:
        return QStringLiteral("cancel_task_error");
    default:
        return std::nullopt;
    }
}

// The navigation is taken from `context` before the first wait.
QCoro::Task<> openInBranch(const QWidget *context, QString location)
{
    co_await BuildContextExt::goBranchAndPushUnique(context, std::move(location));
}

} // namespace

ObjectStatusErrorListener::ObjectStatusErrorListener(QWidget *context,
                                                     std::function<void(QString)> openLocation,
                                                     QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_openLocation(std::move(openLocation))
{
    if (!m_openLocation)
        m_openLocation = [context = m_context](QString location) {
            // The lambda holds its own QPointer, so it does not depend on this listener, and a
            // widget destroyed in the meantime arrives here as null.
            AppErrorZone::runDetached(openInBranch(context, std::move(location)));
        };
}

void ObjectStatusErrorListener::showRefusal(std::shared_ptr<const CancelledParentInfo> info)
{
    if (!info || !m_context)
        return;
    const std::optional<QString> key = messageKeyOf(info->objectType);
    if (!key) {
        qWarning("Only folders, projects and tasks can be activated");
        return;
    }
    // Any parent type other than a project is treated as a folder, in the location and in the
    // button label alike.
    const bool isProject = info->parentType == QVObjectType::project;
    const QString location = isProject ? RoutePaths::project.locationWith({ info->parentUuid })
                                       : RoutePaths::folder.locationWith({ info->parentUuid });
    // The main button copies the opener and the location, because it may be pressed long after
    // this method has returned.
    QList<MDButtonInfo> buttons {
        MDButtonInfo {
            translate(isProject ? QStringLiteral("go_to_project") : QStringLiteral("go_to_category")), true,
            [open = m_openLocation, location] { open(location); } },
        MDButtonInfo { translate(QStringLiteral("cancel_title")), false, {} },
    };
    const QString message = translate(*key, { { QStringLiteral("parent_name"), info->parentName } });
    AppErrorZone::runDetached(
        showErrorDialog(m_context, message, translate(QStringLiteral("error_title")), std::move(buttons)));
}
