#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace crash {

// Opens the file with SQLite itself (which recovers the write-ahead log of a killed writer) and
// gives the rows of `PRAGMA integrity_check` ("ok" when sound) and of `PRAGMA foreign_key_check`
// (none when sound), each row as text.
QStringList integrityCheck(const QString &databasePath);
QStringList foreignKeyCheck(const QString &databasePath);

} // namespace crash
