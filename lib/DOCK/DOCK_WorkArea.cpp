#include "DOCK_WorkArea.h"

#include "DOCK_Dock.h"
#include "DOCK_Looks.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

DOCK_WorkArea::DOCK_WorkArea(DOCK_Dock *dock) : DOCK_Container(dock, true, 0, nullptr)
{
    if (DOCK_Looks *looks = DOCK_Looks::get())
        if (LO_Look *look = looks->getLook(7))
            setLook(look);
}

DOCK_WorkArea::~DOCK_WorkArea() = default;

bool
DOCK_WorkArea::getPath(UT_CharString &out, bool full) const
{
    if (DOCK_Dock *dock = getDock())
        return dock->getPath(out, full);
    return DOCK_Container::getPath(out, full);
}

void
DOCK_WorkArea::layout()
{
    const int n = getNumChildren();
    OSprintf("DOCK_WorkArea::layoutContents %d children:\n", n);
    const bool was = beginLayout();
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = getChild(i);
        OSprintf("laying out child '%s'\n", className(child).c_str());
        if (!child)
            continue;
        if (child->getRequestedWidth() < 1 || child->getRequestedHeight() < 1)
        {
            int w = 0, h = 0;
            child->getNaturalSize(w, h);
            child->setSize(w, h);
        }
        child->layout();
    }
    setLayoutValid(true);
    endLayout(was);
}

void
DOCK_WorkArea::getNaturalSize(int &width, int &height)
{
    // The plain feel's size, not the one of the children.
    UI_Feel::getNaturalSize(width, height);
}
