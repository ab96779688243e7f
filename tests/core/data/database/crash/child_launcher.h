#pragma once

#include "crash_model.h"

#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <optional>

namespace crash {

// What one killed child reported: the saves it committed, the one it had begun when it died.
struct ChildRun
{
    QList<CrashOp> committed;
    std::optional<CrashOp> inFlight;
    QStringList otherLines; // anything else the child printed
    bool ready = false;
    int exitStatus = 0; // as waitpid gives it
};

// The parent's end of the launcher (see crash_child.h): starts this program once as the launcher
// and runs one child per `run`, killed with SIGKILL after `killAfterUs` microseconds from the
// moment the child said it was ready.
class ChildLauncher
{
public:
    ChildLauncher();
    ~ChildLauncher();

    bool start();
    ChildRun run(const QString &command, qint64 killAfterUs);

private:
    QByteArray nextLine(int timeoutMs);

    QProcess m_process;
    QByteArray m_buffer;
};

} // namespace crash
