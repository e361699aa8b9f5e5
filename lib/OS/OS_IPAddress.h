#ifndef OS_IPAddress_h
#define OS_IPAddress_h

#include "UT_CharString.h"

#include <cstdint>

// An IPv4 address in host byte order.
class OS_IPAddress
{
public:
    OS_IPAddress() = default;
    OS_IPAddress(uint32_t address) : myAddress(address) {}
    OS_IPAddress(const OS_IPAddress &) = default;
    OS_IPAddress &operator=(const OS_IPAddress &) = default;

    uint32_t getAddress() const { return myAddress; }
    bool operator==(const OS_IPAddress &o) const { return myAddress == o.myAddress; }
    bool operator!=(const OS_IPAddress &o) const { return myAddress != o.myAddress; }

    // The first IPv4 address of a host name (or dotted text); false when
    // the name does not resolve.
    static bool lookup(const char *host, OS_IPAddress &out);

    // Replaces out by the dotted decimal text.
    void toString(UT_CharString &out) const;

private:
    uint32_t myAddress = 0;
};

#endif
