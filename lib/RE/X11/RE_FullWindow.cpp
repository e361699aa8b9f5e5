/*
 * Keeps the transient lists and the modal stack in step with the life of a top-level window.
 * open() and close() enter the window in its parent's transients and take it out; show() and
 * hide() push and pop a modal one on the server's stack. isBlocked() and raiseBlocker() read those
 * lists, going down through transients that have transients of their own.
 */
#include "RE_FullWindow.h"

#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_XLib.h"

namespace {
const char *const theSource = "lib/RE/RE_FullWindow";

bool
isTransientStyle(int style)
{
    // A range test, so it relies on the transient styles having consecutive values.
    return style >= RE_BaseWindow::STYLE_TRANSIENT &&
           style <= RE_BaseWindow::STYLE_BLOCKING_TRANSIENT;
}

bool
isBlockingStyle(int style)
{
    return style == RE_BaseWindow::STYLE_POPUP ||
           style == RE_BaseWindow::STYLE_BLOCKING_TRANSIENT || style == RE_BaseWindow::STYLE_MODAL;
}
} // namespace

RE_FullWindow::RE_FullWindow(int style, const MSG_Address &owner, int screen, RE_Window *parent)
    : RE_BaseFullWindow(style, owner, screen, parent)
{
}

RE_FullWindow::~RE_FullWindow()
{
    // Called here because a base destructor no longer reaches this override, and the parent would
    // keep a pointer to a dead window.
    close();
}

void
RE_FullWindow::show()
{
    RE_BaseFullWindow::show();
    if (getType() == STYLE_MODAL && getXWindow())
        if (RE_Server *server = RE_Server::get())
            server->pushModal(this);
}

void
RE_FullWindow::hide()
{
    if (getType() == STYLE_MODAL)
    {
        if (!getXWindow())
            return;
        if (RE_Server *server = RE_Server::get())
            server->popModal(this);
    }
    if (getXWindow())
        RE_BaseFullWindow::hide();
}

bool
RE_FullWindow::isBlocked(bool askTop) const
{
    // Transients are asked with false so that they look only downwards; with true, one of style 5
    // or 6 would turn back to its ancestor and the calls could go round without end.
    if (const std::vector<RE_Window *> *transients = getTransients())
        for (const RE_Window *t : *transients)
            if (isBlockingStyle(t->getType()) || t->isBlocked(false))
                return true;
    int style = getType();
    if (askTop && (style == STYLE_TRANSIENT || style == STYLE_TRANSIENT_TOO))
        return RE_Window::isBlocked(true);
    return false;
}

void
RE_FullWindow::raiseBlocker()
{
    const std::vector<RE_Window *> *transients = getTransients();
    if (!transients)
        return;
    // Direct blockers go first: with a blocked plain transient listed before a modal one, the
    // modal one is raised.
    for (RE_Window *t : *transients)
        if (isBlockingStyle(t->getType()))
        {
            t->bringToFront();
            return;
        }
    for (RE_Window *t : *transients)
        if (t->isBlocked(false))
        {
            t->raiseBlocker();
            return;
        }
}

void
RE_FullWindow::open(RE_Window *parent)
{
    RE_BaseFullWindow::open(parent);
    if (!getXWindow())
        return;
    int style = getType();
    if (isTransientStyle(style))
    {
        if (auto *top = dynamic_cast<RE_FullWindow *>(getParent()))
            top->addTransient(this);
    }
    else if (style != STYLE_DECORATED && style != STYLE_POPUP && style != STYLE_MODAL)
        OSnotReached(theSource, 160, "Unknown or bad window type");
}

void
RE_FullWindow::close()
{
    // The removal comes before the base class closes the window, since it depends on the X window
    // that open() also required.
    if (getXWindow())
    {
        int style = getType();
        if (isTransientStyle(style))
        {
            if (auto *top = dynamic_cast<RE_FullWindow *>(getParent()))
                top->removeTransient(this);
        }
        else if (style != STYLE_DECORATED && style != STYLE_POPUP && style != STYLE_MODAL)
            OSnotReached(theSource, 208, "Unknown or bad window type");
    }
    RE_BaseFullWindow::close();
}
