#ifndef RE_XRequest_h
#define RE_XRequest_h

// The size limits of X requests built from user data. A request longer than
// the server accepts ends the connection ("BadLength", then Xlib aborts on
// the lost sequence numbers), so texts, point lists and property values are
// cut to fit before they are sent.

#include "RE_XTypes.h"

#include <cstddef>

// The largest request the display accepts, in bytes: the extended size when
// the server offers big requests, else the plain one.
size_t RE_maxRequestBytes(Display *display);

// The most points one poly-line or polygon request can carry.
size_t RE_maxRequestPoints(Display *display);

// Writes a property of any length: the first part replaces the old value
// (or is added to it, as mode says) and the rest is appended, each part in
// its own request. format is 8, 16 or 32; count is in elements.
// Window, property and type are the X ids; mode is the X property mode.
void RE_changeProperty(Display *display, RE_XID window, RE_XID property, RE_XID type,
                       int format, int mode, const unsigned char *data, size_t count);

#endif
