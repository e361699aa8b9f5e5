/*
 * Brackets layout updates on the dock, takes views out together with the containers this leaves
 * empty, and writes the contained views as layout text. The update count is the container's own,
 * while the hold it places is the dock's. Removal walks from the view's container up through its
 * parents and lays out once at the end.
 */
#include "DOCK_Container.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_Dock.h"
#include "DOCK_LayoutWriter.h"

#include <cstdio>

DOCK_Container::DOCK_Container(DOCK_Dock *dock, bool flat, int lookKind, UI_Layout *layout)
    : SI_Container(flat, lookKind, layout), myDock(dock)
{
}

DOCK_Container::~DOCK_Container() = default;

void
DOCK_Container::beginUpdate()
{
    ++myUpdateCount;
    if (myDock)
        myDock->holdLayout();
}

void
DOCK_Container::endUpdate()
{
    // Each call must pair with one beginUpdate(), because the dock's hold is released whatever the
    // count is.
    if (myUpdateCount > 0)
        --myUpdateCount;
    if (myDock)
        myDock->releaseLayout();
}

bool
DOCK_Container::handleWindowRequest(UI_WindowActionOpen &, bool, MSG_Message *&reply)
{
    reply = nullptr;
    return false;
}

bool
DOCK_Container::handleWindowRequest(UI_WindowActionMove &, MSG_Message *&reply)
{
    reply = nullptr;
    return false;
}

void
DOCK_Container::collapsingRemove(UI_Feel *view, UI_Container *container, bool deleteView)
{
    // This follows the highest container still standing, since the ones below it may be deleted
    // before the final relayout.
    UI_Feel *top = container;
    while (container && view)
    {
        // A view that is not in the container, or that it will not give up, ends the walk before
        // anything is deleted.
        if (!container->hasChild(view) || !container->removeChild(view))
            break;
        if (deleteView)
            delete view;
        auto *own = dynamic_cast<DOCK_Container *>(container);
        auto *parent = dynamic_cast<UI_Container *>(container->getParent());
        if (!own || !own->removeWhenEmpty() || !parent)
            break;
        if (own->getNumChildren() == 1 && dynamic_cast<DOCK_Container *>(parent))
        {
            // A nested container left with one child gives its place to
            // that child, which keeps the container's share and rectangle.
            UI_Feel *last = own->getChild(0);
            // The child leaves its container before the parent takes it, so it never sits in both;
            // if the parent refuses, it goes back.
            own->removeChild(last);
            if (parent->replaceChild(own, last, true))
                delete own;
            else
                own->addChild(last);
            top = parent;
            break;
        }
        if (own->getNumChildren() != 0)
            break;
        // The emptied container becomes the view to remove in the next round. It is deleted there
        // even if the caller keeps the original view.
        view = container;
        container = parent;
        top = parent;
        deleteView = true;
    }
    if (top)
        top->relayoutTop();
}

bool
DOCK_Container::writeLayout(int indent, UT_CharString &out)
{
    if (!myDock)
        return true;
    const int w = getRequestedWidth(), h = getRequestedHeight();
    // A view 300 wide in a container 1200 wide gives 25; a container without width gives 0 instead
    // of a division by zero.
    auto percent = [](int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    for (int i = 0; i < getNumChildren(); ++i)
    {
        auto *view = dynamic_cast<DOCK_Child *>(getChild(i));
        if (!view || !view->getCreator())
            continue;
        if (!DOCK_LayoutWriter::head(out, indent, view))
            return false;
        // Where the view lies, in percent of the work area, before the
        // view's own entries.
        UT_CharString lines;
        char line[256];
        DOCK_LayoutWriter::indent(lines, indent + 1);
        std::snprintf(line, sizeof line, "size: %g %g;\n", percent(view->getRequestedWidth(), w),
                      percent(view->getRequestedHeight(), h));
        lines.append(line);
        DOCK_LayoutWriter::indent(lines, indent + 1);
        std::snprintf(line, sizeof line, "position: %g %g;\n", percent(view->getRequestedX(), w),
                      percent(view->getRequestedY(), h));
        lines.append(line);
        if (!DOCK_LayoutWriter::block(out, indent, view, 0, lines.buffer()))
            return false;
    }
    return true;
}
