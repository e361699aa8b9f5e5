/*
 * Queries the X server afresh on each call and keeps no copy of the tree. children is the base of
 * the walks: collect, findSized and largestChild see only what it returns, so an unmapped window
 * hides everything beneath it.
 */
#include "E2E_Tree.h"

bool
E2E_Tree::geometry(Window w, Box &out) const
{
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(myX.display(), w, &a))
        return false;
    out = Box{w, a.x, a.y, a.width, a.height};
    return true;
}

std::vector<E2E_Tree::Box>
E2E_Tree::children(Window w) const
{
    std::vector<Box> out;
    Window root = 0, parent = 0, *list = nullptr;
    unsigned n = 0;
    if (!XQueryTree(myX.display(), w, &root, &parent, &list, &n))
        return out;
    for (unsigned i = 0; i < n; ++i)
    {
        XWindowAttributes a;
        // IsViewable also requires every ancestor to be mapped, so a mapped child of an unmapped
        // window is left out.
        if (XGetWindowAttributes(myX.display(), list[i], &a) && a.map_state == IsViewable)
            out.push_back(Box{list[i], a.x, a.y, a.width, a.height});
    }
    if (list)
        XFree(list);
    return out;
}

std::vector<E2E_Tree::Box>
E2E_Tree::below(Window w) const
{
    std::vector<Box> out;
    collect(w, 0, 0, out);
    return out;
}

void
E2E_Tree::collect(Window w, int x0, int y0, std::vector<Box> &out) const
{
    for (Box b : children(w))
    {
        // Adding the parent's offset before descending carries it down: a child at (10, 20) in a
        // window at (100, 50) is listed at (110, 70).
        b.x += x0;
        b.y += y0;
        out.push_back(b);
        collect(b.id, b.x, b.y, out);
    }
}

Window
E2E_Tree::findSized(Window w, int width, int height) const
{
    for (const Box &b : children(w))
    {
        if (b.width == width && b.height == height)
            return b.id;
        if (Window found = findSized(b.id, width, height))
            return found;
    }
    return 0;
}

Window
E2E_Tree::parentOf(Window w) const
{
    Window root = 0, parent = 0, *list = nullptr;
    unsigned n = 0;
    if (!w || !XQueryTree(myX.display(), w, &root, &parent, &list, &n))
        return 0;
    if (list)
        XFree(list);
    return parent;
}

E2E_Tree::Box
E2E_Tree::largestChild(Window w, Window except) const
{
    Box out;
    // The strict comparison keeps the first of equally large children, which is the lowest in
    // stacking order.
    for (const Box &b : children(w))
        if (b.id != except && b.width * b.height > out.width * out.height)
            out = b;
    return out;
}

std::string
E2E_Tree::sizeOf(const Box &b)
{
    return std::to_string(b.width) + "x" + std::to_string(b.height);
}
