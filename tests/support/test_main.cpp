// The main of every test program: its own user folders, an offscreen Qt application, then
// GoogleTest.
#include "test_support.h"

#include <QtCore/QEvent>
#include <QtCore/QThreadPool>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

// Objects that asked to be deleted inside a test's nested event loop (a finished coroutine's
// future watcher, say) go with the test, not with a later top-level loop that never comes.
class DeferredDeletes final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { flush(); }
    void OnTestProgramEnd(const ::testing::UnitTest &) override { flush(); }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

// Libraries that keep allocations past the end of the program: the media back end's decoders,
// and the crypto library's per-thread state of a pool thread that outlives its clean-up. They are
// not the program's leaks.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libavutil.so\nleak:libavformat.so\nleak:libavcodec.so\nleak:libswscale.so\n"
           "leak:libcrypto.so\n";
}

// This compiler's sanitizer runtime takes a block of a loaded library's per-thread state that
// happens to start 16 bytes into a page for the header of an old C library, and reads its bounds
// from the bytes before it. The leak check at exit then scans a range made of garbage and fails
// after every test has passed, now and then. Without that tracking the per-thread state of the
// libraries loaded at start, the program's own, is still scanned.
extern "C" const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char **argv)
{
    const testing_support::OwnUserFolders userFolders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes);
    const int result = RUN_ALL_TESTS();
    // The leak check at exit stops every thread to scan it; a pool thread still winding down then
    // can bring the checker itself down. The pool's threads end here, before it runs.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
