/*
 * Turns host names into IPv4 addresses and addresses into dotted text, converting between the host
 * byte order the object keeps and the network order of the socket structures.
 */
#include "OS_IPAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

// The resolver and text conversions used here are the reentrant ones
// (getaddrinfo, inet_ntop), so no lock is needed around them.

bool
OS_IPAddress::lookup(const char *host, OS_IPAddress &out)
{
    if (!host || !*host)
        return false;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo *list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list)
        return false;
    bool found = false;
    for (struct addrinfo *a = list; a; a = a->ai_next)
    {
        if (a->ai_family == AF_INET && a->ai_addr &&
            a->ai_addrlen >= sizeof(struct sockaddr_in))
        {
            const struct sockaddr_in *sin =
                reinterpret_cast<const struct sockaddr_in *>(a->ai_addr);
            // Copied by value, so the list can be freed below; out stays unchanged when nothing is
            // found.
            out = OS_IPAddress(ntohl(sin->sin_addr.s_addr));
            found = true;
            break;
        }
    }
    freeaddrinfo(list);
    return found;
}

void
OS_IPAddress::toString(UT_CharString &out) const
{
    struct in_addr in;
    in.s_addr = htonl(myAddress);
    char text[INET_ADDRSTRLEN];
    if (!inet_ntop(AF_INET, &in, text, sizeof(text)))
        text[0] = '\0';
    out = text;
}
