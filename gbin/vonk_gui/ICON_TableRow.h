#ifndef ICON_TableRow_h
#define ICON_TableRow_h

// One row of a built-in icon table: the icon's file name below the icon
// folder ("zoomSel.tiff", "Nodes/blur.tiff"), its size in pixels and its
// width x height RGB triples, one byte per channel, rows from the top. A
// table ends with a row whose name is null; its rows are in byte order of
// the names.
struct ICON_TableRow
{
    const char *name;
    int width;
    int height;
    const unsigned char *data;
};

// The generated tables: the general interface icons and the node icons.
extern const ICON_TableRow ICONdefaultTable[];
extern const ICON_TableRow ICONnodeTable[];

#endif
