/*
 * Formats an address as text; the static text is emptied first because the formatting both
 * functions share only appends.
 */
#include "OS_SocketAddress.h"

#include <cstdio>

void
OS_SocketAddress::toString(UT_CharString &out) const
{
    UT_CharString dotted;
    myAddress.toString(dotted);
    char port[16];
    snprintf(port, sizeof(port), ":%hu", myPort);
    out.append(dotted);
    out.append(port);
}

const char *
OS_SocketAddress::toString() const
{
    static UT_CharString theText;
    theText = "";
    toString(theText);
    return theText.buffer();
}
