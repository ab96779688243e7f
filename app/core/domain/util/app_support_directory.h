#pragma once

#include <QtCore/QString>

// The folder of the program's per-user data: the database, the attachment store "storage" and the
// notification-action file live in it. Created when missing. Tests point it elsewhere with
// `setAppSupportDirectoryOverride`.
QString getAppSupportDirectory();
void setAppSupportDirectoryOverride(const QString &path);
