#ifndef E2E_Tiles_h
#define E2E_Tiles_h

// What the worksheet scenarios read back from the X server and the saved
// project: the tiles of the canvas (blobs of the tile body's grey), the
// deepest window under a point, the other top-level windows (menus and
// dialogs) and the positions of the project's "%% Node GUI" section.

#include "E2E_X11.h"

#include <string>
#include <vector>

namespace E2E_Tiles
{
// The tile body's grey, its lighter grey while the node is selected, and
// the canvas's grey.
const unsigned long TILE_BODY = 0x999999, SELECTED_BODY = 0xd9d9d9, CANVAS = 0x4d4d4d;
// The worksheet's default node size in pixels.
const int NODE_W = 80, NODE_H = 22;

struct Box
{
    int x0, y0, x1, y1, pixels;
    int midX() const { return (x0 + x1) / 2; }
    int midY() const { return (y0 + y1) / 2; }
};

bool isTile(unsigned long pixel);
// The blobs of the tile body's colour (4-connected) of at least the given
// number of pixels, in reading order of their first pixel.
std::vector<Box> tilesIn(const std::vector<unsigned long> &px, int w, int h, int minPixels = 150);
// The deepest mapped window under the point of the top window.
Window windowAt(Display *d, Window top, int x, int y);
// The window's position on the root window.
void rootOrigin(Display *d, Window w, int &x, int &y);
// The mapped top-level windows other than the one given.
std::vector<Window> otherTopLevels(E2E_X11 &x, Window except);
// The worksheet's canvas in the default layout, where the worksheet fills
// the lower right: the deepest window under a point half-way along it,
// clear of the navigator's corner, when it is mostly the canvas's grey and
// at least 300 x 150; 0 otherwise.
Window findCanvas(E2E_X11 &x, Window main, int &width, int &height);
// The tiles of that canvas in screen coordinates, in reading order; empty
// when the canvas is not found.
std::vector<Box> tilesOnScreen(E2E_X11 &x, Window main);
// The position "name( x,y" of the "%% Node GUI" section; false when the
// node has none.
bool positionOf(const std::string &text, const std::string &name, float &x, float &y);
} // namespace E2E_Tiles

#endif
