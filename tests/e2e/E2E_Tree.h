#ifndef E2E_Tree_h
#define E2E_Tree_h

// The window tree of the X server as the layout scenarios read sizes and
// places from it: a window's rectangle, its mapped children, every mapped
// window below it with its place in it, a window found by its size and a
// window's parent.

#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

class E2E_Tree
{
public:
    // A window and its rectangle: in its parent's coordinates, or in those
    // of the window a walk of the tree began at (below).
    struct Box
    {
        Window id = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit E2E_Tree(const E2E_X11 &x) : myX(x) {}

    // The window's rectangle in its parent's coordinates; false when the
    // server does not know the window.
    bool geometry(Window w, Box &out) const;
    // The mapped children of a window, in their parent's coordinates, in
    // stacking order.
    std::vector<Box> children(Window w) const;
    // Every mapped window below the window, in its coordinates, each before
    // its own children.
    std::vector<Box> below(Window w) const;
    // The first mapped window below the window (depth first) of the size;
    // 0 when there is none.
    Window findSized(Window w, int width, int height) const;
    // The window's parent; 0 when the server does not know the window.
    Window parentOf(Window w) const;
    // The largest mapped child of the window but the one left out; an empty
    // box when there is none.
    Box largestChild(Window w, Window except) const;
    // "<width>x<height>".
    static std::string sizeOf(const Box &b);

private:
    void collect(Window w, int x0, int y0, std::vector<Box> &out) const;

    const E2E_X11 &myX;
};

#endif
