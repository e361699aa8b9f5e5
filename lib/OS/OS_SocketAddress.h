#ifndef OS_SocketAddress_h
#define OS_SocketAddress_h

#include "OS_IPAddress.h"

#include <cstdint>

// An IPv4 address with a port, both in host byte order.
class OS_SocketAddress
{
public:
    OS_SocketAddress() = default;
    OS_SocketAddress(const OS_IPAddress &address, uint16_t port)
        : myAddress(address), myPort(port) {}
    OS_SocketAddress(const OS_SocketAddress &) = default;
    OS_SocketAddress &operator=(const OS_SocketAddress &) = default;

    const OS_IPAddress &getAddress() const { return myAddress; }
    uint16_t getPort() const { return myPort; }

    bool operator==(const OS_SocketAddress &o) const
    { return myPort == o.myPort && myAddress == o.myAddress; }
    bool operator!=(const OS_SocketAddress &o) const { return !(*this == o); }

    // Appends "a.b.c.d:port".
    void toString(UT_CharString &out) const;
    // The same text in one process-wide string, replaced on every call.
    const char *toString() const;

private:
    OS_IPAddress myAddress;
    uint16_t myPort = 0;
};

#endif
