// The dock's entry in a window layout.

#include "DOCK_Dock.h"

#include "DOCK_Action.h"
#include "DOCK_Child.h"
#include "DOCK_CornerChild.h"
#include "DOCK_DockingBase.h"
#include "DOCK_LayoutWriter.h"
#include "SI_State.h"
#include "UI_TopLevelWindow.h"
#include "UT_StrStream.h"

#include <cstdio>

bool
DOCK_Dock::writeLayout(int indent, UT_CharString &out)
{
    UT_CharString name;
    if (!getName(name) || name.isEmpty())
    {
        DOCK_Action::reportNotReached(__FILE__, __LINE__, "Can't get name!");
        return false;
    }
    // A dock inside a view writes only what it holds: the view writes the
    // head and the braces around it.
    if (isEmbedded())
        return saveChildren(indent, out, 0);

    // The window's place and size, for a dock that is a window's contents.
    UI_Feel *window = dynamic_cast<UI_TopLevelWindow *>(getParent());
    if (!window)
        window = this;
    DOCK_LayoutWriter::indent(out, indent);
    DOCK_LayoutWriter::word(out, name.buffer());
    out.append(" = ");
    DOCK_LayoutWriter::word(out, getDockTypeName());
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "( %d, %d, %d, %d", window->getRequestedX(),
                  window->getRequestedY(), window->getRequestedWidth(),
                  window->getRequestedHeight());
    out.append(numbers);
    if (const int screen = getScreen(); screen > 0)
    {
        std::snprintf(numbers, sizeof numbers, ", %d", screen);
        out.append(numbers);
    }
    out.append(" )\n");
    DOCK_LayoutWriter::indent(out, indent);
    out.append("{\n");
    const bool ok = saveChildren(indent + 1, out, 0);
    DOCK_LayoutWriter::indent(out, indent);
    out.append("}\n");
    return ok;
}

bool
DOCK_Dock::saveChildren(int indent, UT_CharString &out, int)
{
    // The state lines first (only values that differ from their defaults).
    if (myState)
    {
        UT_StrStream lines;
        if (!myState->saveState(indent, lines))
            return false;
        if (lines.getString())
            out.append(lines.getString());
    }
    // The docking containers and corner views in child-list order, then
    // the work area.
    for (int i = 0; i < getNumChildren(); ++i)
    {
        UI_Feel *child = getChild(i);
        if (!child)
            break;
        if (dynamic_cast<DOCK_DockingBase *>(child) || dynamic_cast<DOCK_CornerChild *>(child))
            if (!child->writeLayout(indent, out))
                return false;
    }
    return !myWorkArea || myWorkArea->writeLayout(indent, out);
}
