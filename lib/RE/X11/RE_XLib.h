#ifndef RE_XLib_h
#define RE_XLib_h

// Private to the X layer and its tests: Xlib itself, and the Xlib structure
// behind each opaque handle of RE_XTypes.h. Never include this from a
// public header.

#include "RE_XTypes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

inline XVisualInfo *RE_xlib(RE_XVisualInfo *h) { return reinterpret_cast<XVisualInfo *>(h); }
inline RE_XVisualInfo *RE_handle(XVisualInfo *p) { return reinterpret_cast<RE_XVisualInfo *>(p); }
inline XStandardColormap *RE_xlib(RE_XColormapInfo *h)
{
    return reinterpret_cast<XStandardColormap *>(h);
}
inline RE_XColormapInfo *RE_handle(XStandardColormap *p)
{
    return reinterpret_cast<RE_XColormapInfo *>(p);
}
inline XFontStruct *RE_xlib(RE_XFontInfo *h) { return reinterpret_cast<XFontStruct *>(h); }
inline RE_XFontInfo *RE_handle(XFontStruct *p) { return reinterpret_cast<RE_XFontInfo *>(p); }
inline XSizeHints *RE_xlib(RE_XSizeHints *h) { return reinterpret_cast<XSizeHints *>(h); }
inline RE_XSizeHints *RE_handle(XSizeHints *p) { return reinterpret_cast<RE_XSizeHints *>(p); }

#endif
