#ifndef MSG_Address_h
#define MSG_Address_h

#include "MSG_WordList.h"

#include <cstdint>

class UT_CharString;

// The address of a message interface. 0 is "no address", 1 is the router's
// own, and interfaces get 2, 3, 4 ... in order of creation.
//
// The address knows nothing of the name service: it reaches it through two
// process-wide hooks that MSG_Name::start fills.
class MSG_Address
{
public:
    // Turns the non-empty parts of a "/"-separated name into an address.
    typedef bool (*NameResolver)(const MSG_WordList &path, MSG_Address &out);
    // Gives the name of the interface at an address, when it has one.
    typedef bool (*AddressNamer)(const MSG_Address &address, UT_CharString &out);

    static NameResolver nameResolver;
    static AddressNamer addressNamer;

    MSG_Address() = default;
    MSG_Address(const MSG_Address &other) = default;
    explicit MSG_Address(uint32_t value) : myValue(value) {}
    MSG_Address &operator=(const MSG_Address &other) = default;

    uint32_t getValue() const { return myValue; }
    void setValue(uint32_t value) { myValue = value; }
    bool isNull() const { return myValue == 0; }

    bool operator==(const MSG_Address &o) const { return myValue == o.myValue; }
    bool operator!=(const MSG_Address &o) const { return myValue != o.myValue; }
    bool operator<(const MSG_Address &o) const { return myValue < o.myValue; }

    // A decimal number that fits in 32 bits is taken as it is; anything else
    // goes to the name resolver. On failure the address becomes 0.
    bool fromName(const char *text);
    // Appends the name of the interface here, or the address in decimal.
    void getName(UT_CharString &out) const;
    // Debug print: "%d", then " (name)" when the address has a name.
    void print(int level) const;

private:
    uint32_t myValue = 0;
};

#endif
