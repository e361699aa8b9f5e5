#include "RE_XRequest.h"

#include "RE_XLib.h"

#include <algorithm>

size_t
RE_maxRequestBytes(Display *display)
{
    if (!display)
        return 65535 * 4;
    long words = XExtendedMaxRequestSize(display);
    if (words <= 0)
        words = XMaxRequestSize(display);
    if (words <= 0)
        words = 65535;
    return size_t(words) * 4;
}

size_t
RE_maxRequestPoints(Display *display)
{
    // A poly-line or polygon request has at most 16 bytes of header (with
    // the big-request length word); each point is 4 bytes.
    return (RE_maxRequestBytes(display) - 16) / 4;
}

void
RE_changeProperty(Display *display, RE_XID window, RE_XID property, RE_XID type, int format,
                  int mode, const unsigned char *data, size_t count)
{
    if (!display || !window)
        return;
    size_t elementBytes = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    size_t wireBytes = size_t(format / 8);
    // Headroom for the request header; parts stay well under the limit.
    size_t room = RE_maxRequestBytes(display) - 1024;
    size_t perPart = std::max<size_t>(room / wireBytes, 1);
    size_t done = 0;
    do
    {
        size_t part = std::min(count - done, perPart);
        XChangeProperty(display, window, property, type, format, done ? PropModeAppend : mode,
                        data + done * elementBytes, int(part));
        done += part;
    } while (done < count);
}
