/*
 * Prepares the process a fuzz target runs in: a widget application that needs no display, Qt
 * messages dropped unless they are fatal, and one scratch folder kept for the whole run.
 */
#include "fuzz_support.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace fuzz {

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void initApplication(int *argc, char ***argv)
{
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QV_FUZZ_VERBOSE"))
        qInstallMessageHandler(dropMessage);
    new QApplication(*argc, *argv); // lives as long as the process
}

QString scratchFolder()
{
    static QTemporaryDir folder(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qv-fuzz-XXXXXX") : QString());
    return folder.path();
}

} // namespace fuzz
