/*
 * Checks a location by its prefix: a file by its read permission, a web address by opening a TCP
 * connection and closing it again. OSlocationReachable() cuts host and port out of the text and
 * passes them to connects(), which tries the resolved addresses in turn until one accepts. No
 * request is sent, so a success tells only that something listens on the port.
 */
#include "OS_Location.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a host may take to accept the connection.
constexpr int theConnectMillis = 3000;

bool
startsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Connects to the port of the host, bounded in time; false with the reason.
bool
connects(const std::string &host, const std::string &port, std::string &why)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // The port is given as digits, so no service name has to be looked up.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0)
    {
        why = "the host '" + host + "' is not known (" + gai_strerror(rc) + ")";
        return false;
    }
    std::string reason = "nothing answers at " + host + " port " + port;
    bool reached = false;
    for (addrinfo *a = found; a && !reached; a = a->ai_next)
    {
        // Non-blocking, so that connect() returns at once and the wait can be bounded by poll().
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                        a->ai_protocol);
        if (fd < 0)
            continue;
        int rc = connect(fd, a->ai_addr, a->ai_addrlen);
        int err = rc == 0 ? 0 : errno;
        if (rc != 0 && err == EINPROGRESS)
        {
            pollfd p{fd, POLLOUT, 0};
            int ready;
            // Each address gets its own 3000 ms, so a host with two silent addresses takes about
            // six seconds. A signal starts the wait anew.
            while ((ready = poll(&p, 1, theConnectMillis)) < 0 && errno == EINTR)
                ;
            // The socket becomes writable whether the connection succeeded or failed; SO_ERROR
            // tells which, with 0 for success.
            socklen_t length = sizeof err;
            if (ready <= 0)
                err = ETIMEDOUT;
            else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0)
                err = errno;
        }
        close(fd);
        // One accepting address is enough; otherwise the reason of the last one that failed is
        // reported.
        if (err == 0)
            reached = true;
        else
            reason = "nothing answers at " + host + " port " + port + " (" +
                     strerrordesc_np(err) + ")";
    }
    freeaddrinfo(found);
    if (!reached)
        why = reason;
    return reached;
}

} // namespace

bool
OSlocationReachable(const char *location, std::string &why)
{
    const std::string text = location ? location : "";
    if (startsWith(text, "file://"))
    {
        const std::string path = text.substr(7);
        if (access(path.c_str(), R_OK) == 0)
            return true;
        why = "the file '" + path + "' cannot be read (" + strerrordesc_np(errno) + ")";
        return false;
    }
    const bool secure = startsWith(text, "https://");
    if (!secure && !startsWith(text, "http://"))
        return true;
    // host[:port] runs from after "//" to the first "/", "?" or "#".
    const size_t start = text.find("//") + 2;
    size_t end = text.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = text.size();
    std::string host = text.substr(start, end - start);
    // Drops a "user:password@" part, whose colon would otherwise be taken for the one before the
    // port.
    if (const size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    std::string port = secure ? "443" : "80";
    if (!host.empty() && host[0] == '[')
    {
        // An IPv6 address has colons of its own, hence the brackets: "[::1]:8080" has its ']' at
        // 4, so the port is "8080" and the host the 3 characters "::1".
        const size_t close = host.find(']');
        if (close != std::string::npos && close + 1 < host.size() && host[close + 1] == ':')
            port = host.substr(close + 2);
        host = host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    else if (const size_t colon = host.find(':'); colon != std::string::npos)
    {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string::npos)
    {
        why = "'" + text + "' names no host and port";
        return false;
    }
    return connects(host, port, why);
}
