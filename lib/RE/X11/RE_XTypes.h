#ifndef RE_XTypes_h
#define RE_XTypes_h

// The X types the layer's headers name, as opaque handles, so that a file
// including those headers does not take in Xlib and its macros (None, True,
// False, Bool, Status, Success, Always, ...), which clash with ordinary
// names. Only the layer's .cpp files and RE_XLib.h include Xlib.
//
// A resource id (window, pixmap, drawable, cursor, colormap, font, atom,
// keysym) is an XID, an unsigned long. Display, GC, XImage and XEvent are
// the incomplete structs (and union) Xlib defines them as, so pointers pass
// to Xlib unchanged. Xlib's unnamed structures are reached through handles
// of the layer's own that are never defined; RE_XLib.h turns them into the
// Xlib pointers.
typedef unsigned long RE_XID;

struct _XDisplay;
struct _XGC;
struct _XImage;
union _XEvent;
typedef struct _XDisplay Display;
typedef struct _XGC *GC;
typedef struct _XImage XImage;
typedef union _XEvent XEvent;

// XVisualInfo, XStandardColormap, XFontStruct and XSizeHints.
struct RE_XVisualInfo;
struct RE_XColormapInfo;
struct RE_XFontInfo;
struct RE_XSizeHints;

#endif
