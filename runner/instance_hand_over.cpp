/*
 * Tells a running instance over loopback TCP to show its window, with one implementation for
 * Winsock and one for POSIX sockets. Both build the address the same way, try a single connect,
 * send the fixed message and close, so the caller gets a result code and nothing stays open.
 */
#include "runner/instance_hand_over.h"

#include <QtCore/QString>

#if defined(_WIN32)
#include "runner/windows_api.h"

#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// `sizeof` counts the terminating zero, which is not sent: 12 - 1 = 11 bytes.
constexpr int messageLength = sizeof(handOverMessage) - 1;

sockaddr_in loopbackAddress(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

quint16 configuredHandOverPort()
{
    bool ok = false;
    const uint value = qEnvironmentVariable("QV_HAND_OVER_PORT").toUInt(&ok);
    // Text that is not a number, 0 and values such as 70000 fall back to `handOverPort`; the range
    // check comes before the cast, which would otherwise wrap 70000 to 4464.
    return ok && value > 0 && value <= 65535 ? quint16(value) : handOverPort;
}

#if defined(_WIN32)

HandOverResult handOverToRunningInstance(quint16 port)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return HandOverResult::networkUnavailable;
    HandOverResult result = HandOverResult::notConnected;
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Here a socket that cannot be made gives `notConnected`; only a failed WSAStartup gives
    // `networkUnavailable`.
    if (socket != INVALID_SOCKET) {
        const sockaddr_in address = loopbackAddress(port);
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
            ::send(socket, handOverMessage, messageLength, 0);
            result = HandOverResult::sent;
        }
        closesocket(socket);
    }
    WSACleanup();
    return result;
}

#else

HandOverResult handOverToRunningInstance(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return HandOverResult::networkUnavailable;
    HandOverResult result = HandOverResult::notConnected;
    const sockaddr_in address = loopbackAddress(port);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
        // A peer that has gone away must not end this process with SIGPIPE instead of its exit code.
        ::send(socket, handOverMessage, messageLength, MSG_NOSIGNAL);
        result = HandOverResult::sent;
    }
    ::close(socket);
    return result;
}

#endif
