#include "RE_Window.h"

#include "RE_Event.h"
#include "RE_Server.h"

#include <climits>

namespace {
void
emptyDamage(RE_Rect &r)
{
    r.x = r.y = INT_MAX;
    r.width = r.height = -1;
}
} // namespace

RE_Window::RE_Window(const MSG_Address &owner, RE_Window *parent)
    : RE_BaseWindow(parent), myOwner(owner)
{
    emptyDamage(myDamage);
}

RE_Window::~RE_Window()
{
    close();
}

const RE_Window *
RE_Window::getTop() const
{
    const RE_Window *w = this;
    while (w->getParent())
        w = w->getParent();
    return w;
}

RE_Window *
RE_Window::getTop()
{
    RE_Window *w = this;
    while (w->getParent())
        w = w->getParent();
    return w;
}

bool
RE_Window::isDescendantOf(const RE_Window *other) const
{
    for (const RE_Window *w = this; w; w = w->getParent())
        if (w == other)
            return true;
    return false;
}

bool
RE_Window::isBlocked(bool askTop) const
{
    if (!askTop || !getParent())
        return false;
    return getTop()->isBlocked(true);
}

void
RE_Window::raiseBlocker()
{
    if (getParent())
        getTop()->raiseBlocker();
}

void
RE_Window::open(RE_Window *parent)
{
    if (parent && parent != getParent())
        setParent(parent);
    createXWindow();
    if (getXWindow())
        if (RE_Server *server = RE_Server::get())
            server->addWindow(this);
}

void
RE_Window::close()
{
    if (!getXWindow())
        return;
    if (RE_Server *server = RE_Server::get())
        server->removeWindow(this);
    destroyXWindow();
}

bool
RE_Window::handleExpose(int, int, int, int)
{
    return false;
}

RE_Event *
RE_Window::addDamage(int x, int y, int width, int height)
{
    if (width < 0 || height < 0)
    {
        clearDamage();
        return nullptr;
    }
    bool changed = false;
    RE_Rect &d = myDamage;
    // In 64 bits: the empty damage lies at the largest int.
    if (x < d.x)
    {
        d.width = d.width > 0 ? int(int64_t(d.width) + (int64_t(d.x) - x)) : width;
        d.x = x;
        changed = true;
    }
    if (y < d.y)
    {
        d.height = d.height > 0 ? int(int64_t(d.height) + (int64_t(d.y) - y)) : height;
        d.y = y;
        changed = true;
    }
    if (int64_t(x) + width > int64_t(d.x) + d.width)
    {
        d.width = int(int64_t(x) + width - d.x);
        changed = true;
    }
    if (int64_t(y) + height > int64_t(d.y) + d.height)
    {
        d.height = int(int64_t(y) + height - d.y);
        changed = true;
    }
    if (!changed || myRedrawPosted)
        return nullptr;
    myRedrawPosted = true;
    return new RE_Event(MSG_Address(), RE_Event::REDRAW, this, 0, 0, 0, 0, 0);
}

RE_Event *
RE_Window::addDamage(const RE_Rect &rect)
{
    return addDamage(rect.x, rect.y, rect.width, rect.height);
}

void
RE_Window::getDamage(RE_Rect &rect) const
{
    rect = myDamage;
}

void
RE_Window::clearDamage()
{
    emptyDamage(myDamage);
    myRedrawPosted = false;
}
