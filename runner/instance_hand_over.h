#pragma once

#include <QtCore/QtGlobal>

// The running instance's loopback port and the one message a second start sends to it.
inline constexpr quint16 handOverPort = 49115;
inline constexpr char handOverMessage[] = "show_window";

// `handOverPort`, unless the environment variable QV_HAND_OVER_PORT names another (tests run the
// program on a port of their own, so a running instance of the developer never takes part).
quint16 configuredHandOverPort();

enum class HandOverResult {
    sent, // connected, the 11 bytes sent, the connection closed
    notConnected, // nobody accepted the connection; nothing was sent
    networkUnavailable, // networking could not be started
};

// Asks the running instance to show its window: connects to 127.0.0.1 on `port`, sends the message
// in one piece without terminator and closes. One attempt: no retry and no wait when the
// connection fails.
HandOverResult handOverToRunningInstance(quint16 port = configuredHandOverPort());
