/*
 * Both ends of a crash run on the child's side: a loop that forks for each command, and the child
 * that opens the database, says it is ready and saves until it is killed or the stream ends.
 * Parent and child share one output, so the line prefixes tell the reader what each line means.
 */
#include "crash_child.h"

#include "core/data/api/http_client.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/util/data_change_notifier.h"
#include "save_stream.h"
#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtNetwork/QNetworkAccessManager>

#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace crash {

namespace {

int runChild(const QStringList &command)
{
    // QCoreApplication keeps references to these, so they are declared before it and outlive it.
    int argc = 1;
    char name[] = "crash_child";
    char *argv[] = { name, nullptr };
    QElapsedTimer timer;
    timer.start();
    // The plain dispatcher hands the worker's results over faster than the GLib one.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    writeLine("t app " + QByteArray::number(timer.elapsed()));
    const quint32 seed = command.value(1).toUInt();
    auto source = std::make_shared<DatabaseDataSource>(command.value(2));
    testing_support::await(source->init());
    writeLine("t init " + QByteArray::number(timer.elapsed()));
    SaveStream stream(source, seed);
    writeLine("t stream " + QByteArray::number(timer.elapsed()));
    if (command.value(0) != QStringLiteral("sync")) {
        writeLine("ready");
        stream.run(100000);
        return 0;
    }
    // Sync mode: every save is followed by a sync run with the service at the given origin.
    qputenv("QV_API_ORIGIN", command.value(3).toUtf8());
    qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
    SyncDependencies dependencies {
        .changes = std::make_shared<DataChangeNotifier>(),
        .dataSource = source,
        .syncConfig = std::make_shared<QVUnsecureSyncConfig>(source),
        .fileStorage = std::make_shared<LocalFileStorage>(QFileInfo(command.value(2)).absolutePath()),
    };
    // The launcher's reader knows no "internal" prefix, so such errors end up in `otherLines` of
    // the run.
    dependencies.reportInternalError = [](QString error, QString) {
        writeLine("internal " + error.toUtf8());
    };
    dependencies.appInfo.client = getHttpClient();
    SyncManager manager(dependencies);
    writeLine("ready");
    int runs = 0;
    // The callback waits for the sync to finish before it prints, so "S 3" means that three sync
    // runs have returned.
    stream.run(100000, [&] {
        testing_support::await(manager.sync(false));
        writeLine("S " + QByteArray::number(++runs));
    });
    return 0;
}

} // namespace

int runLauncher()
{
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        // Splitting at spaces means that no argument, the database path included, may contain one.
        const QStringList command =
            QString::fromUtf8(buffer).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (command.isEmpty())
            continue;
        const pid_t pid = ::fork();
        if (pid < 0) {
            // No pid line comes first here; the parent, still waiting for one, takes this as the
            // end of the run with status -1.
            writeLine("exit -1");
            continue;
        }
        // `_exit` keeps the child from going back into the command loop and from running the exit
        // handlers it inherited from the launcher.
        if (pid == 0)
            ::_exit(runChild(command));
        // May appear before or after the child's first lines, since both processes run at once;
        // the reader accepts either order.
        writeLine("pid " + QByteArray::number(pid));
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The raw status, written only once the child is gone: 9 after SIGKILL, 0 after a normal
        // return.
        writeLine("exit " + QByteArray::number(status));
    }
    return 0;
}

} // namespace crash
