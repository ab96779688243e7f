#pragma once

#include <QtCore/QProcess>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace testing_support {

// Makes the program that `process` starts end when this test program ends, however it ends: a test
// program that aborts (a sanitizer's report, a crash) runs no destructor that would end it. The
// kernel ends it with the thread that starts it, so start it from the thread that runs the tests.
inline void endWithThisProgram(QProcess &process)
{
#ifdef Q_OS_LINUX
    const pid_t parent = ::getpid();
    // Runs in the started process before it loads its program: only async-signal-safe calls.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A test program that ended before the call sends no signal any more.
        if (::getppid() != parent)
            ::_exit(1);
    });
#else
    Q_UNUSED(process);
#endif
}

} // namespace testing_support
