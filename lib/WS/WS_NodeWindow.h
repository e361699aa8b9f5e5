#ifndef WS_NodeWindow_h
#define WS_NodeWindow_h

// New windows for a node. Where a tile opens a window with one view of its
// node, on a screen of screenWidth x screenHeight pixels: a node panel in
// the bottom third at the left, a third of the screen wide; a curve editor
// beside it over the other two thirds; an image viewer 200 x 100 pixels
// larger than the node's image, centred, and in each direction where that
// does not fit almost the whole screen from 5 % in. And the request that
// asks the window manager, or a window, for a new window.

#include "MSG_Address.h"

class COPUI_Request;
class UI_WindowActionOpen;

struct WS_NodeWindowPlacement
{
    // The view kind the new window shows ("nodepanel", "curveeditor",
    // "imageviewer").
    const char *view = nullptr;
    // False when the window opens where the window manager puts it (an
    // image viewer for a node whose image size is unknown).
    bool placed = false;
    int x = 0, y = 0, width = 0, height = 0;
};

// The placement of each view the tile menu opens: a node panel, a curve
// editor, an image viewer, where imageKnown tells whether the node's image
// size (imageWidth x imageHeight) could be had.
WS_NodeWindowPlacement WSnodePanelPlacement(int screenWidth, int screenHeight);
WS_NodeWindowPlacement WScurveEditorPlacement(int screenWidth, int screenHeight);
WS_NodeWindowPlacement WSimageViewerPlacement(int screenWidth, int screenHeight, bool imageKnown,
                                              int imageWidth, int imageHeight);

// Sends the window request to the window manager or to a window and
// returns the one window it answers with, or none.
MSG_Address WSaskForWindow(const COPUI_Request &request, UI_WindowActionOpen &open,
                           const MSG_Address &to);

#endif
