#pragma once

#include <QtNetwork/QTcpServer>

// The hand-over port of this test run: a port that was free when first asked for, published in
// QV_HAND_OVER_PORT for the program (in-process and started ones alike), so that a running
// instance of the developer on the usual port never takes part.
inline quint16 testHandOverPort()
{
    static const quint16 port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 free = probe.serverPort();
        qputenv("QV_HAND_OVER_PORT", QByteArray::number(free));
        return free;
    }();
    return port;
}
