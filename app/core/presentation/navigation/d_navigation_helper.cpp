/*
 * Maps a location to its branch by reducing it with RouteLocation::withoutParams and looking the
 * result up in fixed sets; the back and forward steps and the branch-switching pushes compare
 * these numbers to decide whether the shell must switch.
 */
#include "core/presentation/navigation/d_navigation_helper.h"

#include "core/presentation/navigation/route_path.h"

#include <QtCore/QSet>

int DNavigationHelper::getBranchIndexBy(const QString &location)
{
    static const QSet<QString> projects = { QStringLiteral("/projects"), QStringLiteral("/folder"),
                                            QStringLiteral("/project") };
    static const QSet<QString> contexts = { QStringLiteral("/contexts"), QStringLiteral("/context"),
                                            QStringLiteral("/priority_context"),
                                            QStringLiteral("/no_context") };
    static const QSet<QString> files = { QStringLiteral("/resource_dashboard"),
                                         QStringLiteral("/resource_files"),
                                         QStringLiteral("/resource_images"),
                                         QStringLiteral("/resource_audio_recordings") };
    // The match is exact: a location that reduces to "/project" gives 1, while "/search" is in no
    // set and falls through to 0.
    const QString key = RouteLocation::withoutParams(location);
    if (projects.contains(key))
        return 1;
    if (contexts.contains(key))
        return 2;
    if (files.contains(key))
        return 3;
    return 0;
}
