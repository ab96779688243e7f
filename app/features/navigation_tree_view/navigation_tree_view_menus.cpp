/*
 * Builds the right-click menus of side-bar tree rows as lists of entries, each holding an icon, a
 * translated label, an action and an enabled flag. buildMenuItems picks a builder by the row's
 * kind, and the builder uses the uuid to decide which entries are greyed out. Nothing happens
 * while the list is built; a click later posts an event to the tree's bloc or to the app-wide
 * status bloc, or calls one of the bloc's services. Actions hold the bloc through a QPointer and
 * test it when they run, because the tree may be destroyed while a menu is open.
 */
#include "features/navigation_tree_view/navigation_tree_view_menus.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace NavigationTreeViewMenus {
namespace {

// These code points lie in Unicode's private use area, so they give the intended picture only when
// drawn with the icon font that glyph() sets.
constexpr char16_t completeGlyph = 0xE833;
constexpr char16_t editGlyph = 0xE83A;
constexpr char16_t removeFavoriteGlyph = 0xE800;
constexpr char16_t addFavoriteGlyph = 0xE801;
constexpr char16_t cancelProjectGlyph = 0xE868;
constexpr char16_t cancelFolderGlyph = 0xE867;
constexpr char16_t deleteGlyph = 0xE839;

using Holder = QPointer<NavigationTreeViewBloc>;

// Renders one icon-font character, centred in a 32 by 32 pixmap, as a menu icon.
QIcon glyph(char16_t code)
{
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined contents, so it is cleared first; the transparent background is
    // also what lets the glyph's shape act as a mask.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(IconHelper::iconFont(24));
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(code)));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    QIcon icon(pixmap);
    // As a mask, the icon supplies its shape through its alpha channel, and the black pen is not
    // meant as the final colour.
    icon.setIsMask(true);
    return icon;
}

// The label is translated here, while the menu is being built, so a menu that is already open
// keeps its language. Keys must be Latin-1.
PopupMenuItemData entry(QIcon icon, const char *key, std::function<void()> action, bool enabled = true)
{
    return PopupMenuItemData(std::move(icon), translate(QString::fromLatin1(key)), std::move(action),
                             enabled);
}

// An unset isFavorite counts as not favourite and offers "add". The flag only selects icon and
// label: the event carries no target state, just a request to toggle.
PopupMenuItemData favoriteEntry(Holder bloc, const QString &uuid, QVObjectType type,
                                std::optional<bool> isFavorite, bool enabled = true)
{
    const bool favorite = isFavorite.value_or(false);
    return entry(
        glyph(favorite ? removeFavoriteGlyph : addFavoriteGlyph),
        favorite ? "remove_from_fav_title" : "add_to_fav_title",
        [bloc, uuid, type] {
            if (bloc)
                bloc->add(NTVToggleFavoriteEvent { uuid, type });
        },
        enabled);
}

std::function<void()> send(Holder bloc, NavigationTreeViewEvent event)
{
    return [bloc, event] {
        if (bloc)
            bloc->add(event);
    };
}

// The status bloc is looked up at click time, not when the menu is built. Both the getter and the
// bloc it returns may be missing, and then the click does nothing.
std::function<void()> status(Holder bloc, ObjectStatusChangeEvent event)
{
    return [bloc, event] {
        if (!bloc || !bloc->services().statusBloc)
            return;
        if (ObjectStatusChangeBloc *holder = bloc->services().statusBloc())
            holder->add(event);
    };
}

// The widget is held weakly too, so showEditor receives null instead of a dangling pointer if it
// was destroyed before the click.
std::function<void()> edit(Holder bloc, QPointer<QWidget> context, QVObjectType type, QString uuid)
{
    return [bloc, context, type, uuid] {
        if (bloc && bloc->services().showEditor)
            bloc->services().showEditor(context, type, uuid);
    };
}

// The entry is enabled only if the caller allows it and the bloc offers a clipboard service at
// build time. The action tests the service again when clicked.
PopupMenuItemData copyEntry(Holder bloc, const char *key, const QString &uuid, QVObjectType type,
                            bool enabled)
{
    const bool available = bloc && bool(bloc->services().copyToClipboard);
    return entry(
        glyph(IconHelper::copyGlyph), key,
        [bloc, uuid, type] {
            if (bloc && bloc->services().copyToClipboard)
                bloc->services().copyToClipboard(uuid, type);
        },
        enabled && available);
}

} // namespace

bool isSystemProject(const QString &uuid)
{
    return uuid == u"vorn_box" || uuid == u"1_step_actions";
}

// Used only to disable copying. The three context lists are independent: "work" cannot be copied
// but can be edited and deleted, "priority1" can only be edited, and "priority" allows none of the
// three.
bool isBuiltInContext(const QString &uuid)
{
    static const QStringList builtIn = {
        "vorn_box",    "1_step_actions", "work",      "personal",    "learning", "priority", "color",
        "priority1",   "priority2",      "priority3", "priority4",   "aqua",     "blue",     "brown",
        "deep_purple", "gold",           "grey",      "light_green", "orange",   "purple",   "red",
        "morning",     "evening",        "home",      "office"
    };
    return builtIn.contains(uuid);
}

bool isUndeletableContext(const QString &uuid)
{
    static const QStringList fixed = { "priority",    "priority1",  "priority2", "priority3",   "priority4",
                                       "color",       "no_context", "aqua",      "blue",        "brown",
                                       "deep_purple", "gold",       "grey",      "light_green", "orange",
                                       "purple",      "red" };
    return fixed.contains(uuid);
}

bool isUneditableContext(const QString &uuid)
{
    return uuid == u"priority" || uuid == u"color" || uuid == u"no_context";
}

// For a system project such as "vorn_box" every entry stays visible but disabled, so the layout is
// the same for all projects. Completion, favourite and delete go to the tree's bloc, cancel and
// archive to the status bloc.
QList<PopupMenuItemData> projectMenu(NavigationTreeViewBloc *holder, QWidget *context, const QString &uuid,
                                     std::optional<bool> isFavorite)
{
    const Holder bloc(holder);
    const bool enabled = !isSystemProject(uuid);
    const QVObjectType type = QVObjectType::project;
    return {
        entry(glyph(completeGlyph), "mark_as_complete_title",
              send(bloc, NTVToggleCompletionEvent { uuid, type }), enabled),
        entry(glyph(editGlyph), "context_menu_edit_project", edit(bloc, context, type, uuid), enabled),
        PopupMenuDividerData(),
        favoriteEntry(bloc, uuid, type, isFavorite, enabled),
        PopupMenuDividerData(),
        copyEntry(bloc, "action_copy_project", uuid, type, enabled),
        PopupMenuDividerData(),
        entry(glyph(cancelProjectGlyph), "cancel_project", status(bloc, OSCCancelEvent { type, uuid }),
              enabled),
        PopupMenuDividerData(),
        entry(glyph(IconHelper::archiveGlyph), "archive_project",
              status(bloc, OSCArchiveEvent { type, uuid }), enabled),
        entry(glyph(deleteGlyph), "delete_project_title", send(bloc, NTVDeleteObjectEvent { uuid, type }),
              enabled),
    };
}

QList<PopupMenuItemData> folderMenu(NavigationTreeViewBloc *holder, QWidget *context, const QString &uuid,
                                    std::optional<bool> isFavorite)
{
    const Holder bloc(holder);
    const QVObjectType type = QVObjectType::folder;
    return {
        entry(glyph(editGlyph), "context_menu_edit_folder", edit(bloc, context, type, uuid)),
        PopupMenuDividerData(),
        favoriteEntry(bloc, uuid, type, isFavorite),
        PopupMenuDividerData(),
        copyEntry(bloc, "action_copy_category", uuid, type, true),
        PopupMenuDividerData(),
        entry(glyph(cancelFolderGlyph), "cancel_category", status(bloc, OSCCancelEvent { type, uuid })),
        PopupMenuDividerData(),
        entry(glyph(IconHelper::archiveGlyph), "archive_category",
              status(bloc, OSCArchiveEvent { type, uuid })),
        entry(glyph(deleteGlyph), "delete_folder_title", send(bloc, NTVDeleteObjectEvent { uuid, type })),
    };
}

// Edit, copy and delete each have their own uuid test, while the favourite entry is enabled for
// any context.
QList<PopupMenuItemData> contextMenu(NavigationTreeViewBloc *holder, QWidget *context, const QString &uuid,
                                     std::optional<bool> isFavorite)
{
    const Holder bloc(holder);
    const QVObjectType type = QVObjectType::context;
    return {
        entry(glyph(editGlyph), "context_menu_edit_context", edit(bloc, context, type, uuid),
              !isUneditableContext(uuid)),
        PopupMenuDividerData(),
        favoriteEntry(bloc, uuid, type, isFavorite),
        PopupMenuDividerData(),
        copyEntry(bloc, "action_copy_context", uuid, type, !isBuiltInContext(uuid)),
        PopupMenuDividerData(),
        entry(glyph(deleteGlyph), "delete_context_title", send(bloc, NTVDeleteObjectEvent { uuid, type }),
              !isUndeletableContext(uuid)),
    };
}

QList<PopupMenuItemData> fileFolderMenu(NavigationTreeViewBloc *holder, QWidget *context, const QString &uuid,
                                        const QString &title, std::optional<QVFileFolderType> type)
{
    const Holder bloc(holder);
    const QPointer<QWidget> at(context);
    // A missing type falls back to file; the value matters only to the editor, as deletion uses
    // just the uuid.
    const QVFileFolderType kind = type.value_or(QVFileFolderType::file);
    auto editFolder = [bloc, at, uuid, kind] {
        if (bloc && bloc->services().showFileFolderEditor)
            bloc->services().showFileFolderEditor(at, kind, uuid);
    };
    auto deleteFolder = [bloc, at, uuid, title] {
        if (!bloc)
            return;
        // The title is put in double quotes before it fills the name placeholder, so Plans appears
        // as "Plans".
        const QString message =
            translate(QStringLiteral("delete_filefolder_with_files"),
                      { { QStringLiteral("name"), QString(QLatin1Char('"') + title + QLatin1Char('"')) } });
        // Runs only after the user confirms. It tests the bloc again because the tree may
        // disappear while the dialog is open.
        auto confirmed = [bloc, uuid] {
            if (bloc)
                bloc->add(NTVDeleteObjectEvent { uuid, QVObjectType::fileFolder });
        };
        // The menu action is a plain function that cannot wait for the answer, so the dialog runs
        // detached and the deletion is left to the callback.
        AppErrorZone::runDetached(showConfirmationDialog(
            at, message, confirmed, translate(QStringLiteral("file_folder.delete")),
            translate(QStringLiteral("yes")), translate(QStringLiteral("cancel_title"))));
    };
    return {
        entry(glyph(editGlyph), "file_folder.edit", editFolder),
        entry(glyph(deleteGlyph), "file_folder.delete", deleteFolder),
    };
}

QList<PopupMenuItemData> buildMenuItems(const TreeItemData &row, NavigationTreeViewBloc *bloc,
                                        QWidget *context)
{
    switch (row.objectType) {
    case QVObjectType::folder:
        return folderMenu(bloc, context, row.uuid, row.isFavorite);
    case QVObjectType::context:
        // This must come before contextMenu: isBuiltInContext does not list "no_context", so its
        // copy entry could be enabled there.
        if (row.uuid == u"no_context")
            return {};
        return contextMenu(bloc, context, row.uuid, row.isFavorite);
    case QVObjectType::project:
        return projectMenu(bloc, context, row.uuid, row.isFavorite);
    case QVObjectType::fileFolder:
        if (TreeKeys::isCategory(row.uuid))
            return {};
        return fileFolderMenu(bloc, context, row.uuid, row.title, row.fileFolderType);
    default:
        break;
    }
    // qFatal ends the program, so a new kind of tree row needs its own case above before its menu
    // can be requested.
    qFatal("A side-bar tree row of an unsupported kind");
}

} // namespace NavigationTreeViewMenus
