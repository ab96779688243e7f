// The main of the crash tests: the usual offscreen test application, or with the launcher argument
// the child launcher (before any Qt object exists, so that it can fork safely).
#include "crash_child.h"
#include "support/test_support.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], crash::launcherArgument) == 0)
        return crash::runLauncher();
    const testing_support::OwnUserFolders userFolders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
