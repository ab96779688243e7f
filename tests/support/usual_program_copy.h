#pragma once

#include "internal/single_instance_server.h"
#include "support/end_with_this_program.h"
#include "support/test_support.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpSocket>

// Another copy of the Quorvel2 program, running as a user runs it: on the usual hand-over port and
// without the test run's settings, its files (data, lock file) in a folder of the test. Tests start
// one to show that they do not meet a program that runs beside them. Ended (killed) with the object,
// and with the test program that started it, however that ends. `program` runs in place of Quorvel2
// where a test needs only a process that runs on.
class UsualProgramCopy
{
public:
    explicit UsualProgramCopy(const QString &folder,
                              const QString &program = QStringLiteral(QV_BUILD_DIR "/Quorvel2"),
                              const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QV_HAND_OVER_PORT"));
        environment.remove(QStringLiteral("QV_INSTANCE_LOCK_FILE"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qv.*=true"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        testing_support::endWithThisProgram(m_process);
        m_process.start();
    }
    ~UsualProgramCopy()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    UsualProgramCopy(const UsualProgramCopy &) = delete;
    UsualProgramCopy &operator=(const UsualProgramCopy &) = delete;

    // Something listens on the usual port: this copy, once its window is up, or a program that
    // held the port before.
    bool waitUntilListening()
    {
        return testing_support::waitUntil(
            [] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, WindowsSingleInstance::port);
                return socket.waitForConnected(200);
            },
            30000);
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    // Everything the copy wrote so far, both streams.
    QByteArray output()
    {
        m_output += m_process.readAllStandardOutput() + m_process.readAllStandardError();
        return m_output;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};
