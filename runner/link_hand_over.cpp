/*
 * Sends each acceptable link of a second start to the running instance over a local stream socket,
 * and counts those written in full. A link has a connection to itself with no length or terminator
 * in the data, so closing the socket is what marks its end.
 */
#include "runner/link_hand_over.h"

#include <QtCore/QFile>

#if !defined(_WIN32)
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {
constexpr qsizetype maxLinkBytes = 64 * 1024;
}

QString linkSocketPath(const QString &lockFilePath)
{
    return lockFilePath + QStringLiteral(".links");
}

#if defined(_WIN32)

// The Windows build hands links over a named pipe of the user's session; until that side is
// written a second start forwards only "show_window".
int handOverLinks(const QByteArrayList &, const QString &)
{
    return 0;
}

#else

int handOverLinks(const QByteArrayList &arguments, const QString &socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address {};
    // A path that exactly fills `sun_path` is refused too: the last byte stays zero from the
    // initialisation and ends the string.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return 0;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    int sent = 0;
    for (const QByteArray &argument : arguments) {
        if (!argument.startsWith("quorvel:") || argument.size() > maxLinkBytes)
            continue;
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return sent;
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
            qsizetype written = 0;
            // A stream socket may take only part of the bytes, so the loop goes on from `written`
            // until the link is complete or a send fails.
            while (written < argument.size()) {
                const ssize_t n = ::send(socket, argument.constData() + written,
                                         size_t(argument.size() - written), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                written += n;
            }
            // A link cut short by a failed send is not counted, and the next one is still tried.
            if (written == argument.size())
                ++sent;
        }
        ::close(socket);
    }
    return sent;
}

#endif
