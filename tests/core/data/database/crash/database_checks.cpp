#include "database_checks.h"

#include <sqlite3.h>

namespace crash {

namespace {

QStringList pragmaRows(const QString &databasePath, const char *pragma)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new, empty database that
    // would pass the checks.
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        rows.append(QStringLiteral("cannot open: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        // SQLite usually hands out a connection even when opening fails; it carries the error
        // message and must still be closed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK) {
        rows.append(QStringLiteral("cannot run: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    } else {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char *text = sqlite3_column_text(statement, i);
                columns.append(text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                                    : QStringLiteral("NULL"));
            }
            rows.append(columns.join(QLatin1Char('|')));
        }
        if (step != SQLITE_DONE)
            rows.append(QStringLiteral("failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

} // namespace

QStringList integrityCheck(const QString &databasePath)
{
    return pragmaRows(databasePath, "PRAGMA integrity_check");
}

QStringList foreignKeyCheck(const QString &databasePath)
{
    return pragmaRows(databasePath, "PRAGMA foreign_key_check");
}

} // namespace crash
