/*
 * Moves bytes over a TCP socket that comes from connect or from the constructor and is released by
 * close or the destructor. Reads and writes loop over partial transfers, so a count smaller than
 * asked means the transfer stopped early. The reason is kept as text in myError, which a later
 * success does not clear; judge a call by its result first.
 */
#include "OS_TCPStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The most one system call is asked to move; larger counts loop.
const int64_t theMaxPiece = INT_MAX;

size_t
pieceOf(int64_t n)
{
    return size_t(n < theMaxPiece ? n : theMaxPiece);
}
} // namespace

OS_TCPStream::OS_TCPStream() = default;

OS_TCPStream::OS_TCPStream(int socket, const OS_SocketAddress &peer)
    : mySocket(socket), myPeer(peer)
{
}

OS_TCPStream::~OS_TCPStream()
{
    close();
}

void
OS_TCPStream::setSystemError(int err)
{
    myError = std::strerror(err);
}

bool
OS_TCPStream::connect(const OS_SocketAddress &address)
{
    // The old connection is gone even when the new one then fails.
    close();
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
    {
        setSystemError(errno);
        return false;
    }
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(address.getPort());
    sa.sin_addr.s_addr = htonl(address.getAddress().getAddress());
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
    {
        // The text is taken before the descriptor is closed, because close may change errno.
        setSystemError(errno);
        ::close(fd);
        return false;
    }
    // Set only on success: after a failure the socket stays -1, while myPeer still names the
    // earlier peer.
    mySocket = fd;
    myPeer = address;
    return true;
}

void
OS_TCPStream::close()
{
    if (mySocket >= 0)
    {
        ::close(mySocket);
        // Makes a second close, such as the destructor's, do nothing; the number may by then
        // belong to another open file.
        mySocket = -1;
    }
}

bool
OS_TCPStream::getBytesAvailable(int64_t &count)
{
    // FIONREAD fills an int, so the result is widened afterwards; count is left untouched on
    // failure.
    int n = 0;
    int rc;
    do
        rc = ::ioctl(mySocket, FIONREAD, &n);
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
    {
        setSystemError(errno);
        return false;
    }
    count = n;
    return true;
}

int64_t
OS_TCPStream::read(void *buffer, int64_t count)
{
    if (count <= 0 || !buffer)
        return 0;
    char *dst = static_cast<char *>(buffer);
    int64_t done = 0;
    while (done < count)
    {
        ssize_t n = ::read(mySocket, dst + done, pieceOf(count - done));
        if (n > 0)
            done += n;
        else if (n == 0)
        {
            // If 100 bytes are asked for and the peer closes after 60, the call returns 60 with
            // this text set.
            myError = "Remote machine closed connection";
            break;
        }
        else if (errno != EINTR)
        {
            setSystemError(errno);
            break;
        }
    }
    return done;
}

int64_t
OS_TCPStream::write(const void *data, int64_t count)
{
    if (count <= 0 || !data)
        return 0;
    const char *src = static_cast<const char *>(data);
    int64_t done = 0;
    // Starts true in each call; when send reports ENOTSOCK nothing has moved, so the same piece is
    // tried again with plain write, which then serves the rest of the call.
    bool isSocket = true;
    while (done < count)
    {
        // send() without SIGPIPE: a peer that went away is reported as an
        // error instead of ending the process.
        ssize_t n = isSocket ? ::send(mySocket, src + done, pieceOf(count - done), MSG_NOSIGNAL)
                             : ::write(mySocket, src + done, pieceOf(count - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == ENOTSOCK && isSocket)
            isSocket = false;
        else if (n < 0 && errno == EINTR)
            continue;
        else
        {
            setSystemError(errno);
            break;
        }
    }
    return done;
}

const char *
OS_TCPStream::getError() const
{
    return myError.isEmpty() ? nullptr : myError.buffer();
}
