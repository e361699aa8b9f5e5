/*
 * Builds the text of a layout entry by appending to the caller's buffer. A writer calls head
 * first, then either endEntry or block to finish the entry; nested entries come from the view's
 * saveState, one level deeper.
 */
#include "DOCK_LayoutWriter.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "UT_CharString.h"
#include "UT_String.h"

void
DOCK_LayoutWriter::indent(UT_CharString &out, int level)
{
    if (level > 0)
        out.append(2 * level, ' ');
}

void
DOCK_LayoutWriter::word(UT_CharString &out, const char *text)
{
    UT_CharString quoted;
    out.append(UTquoteString(quoted, text ? text : ""));
}

bool
DOCK_LayoutWriter::head(UT_CharString &out, int level, const DOCK_Child *view)
{
    UT_CharString name;
    // Every check comes before the first append, so a refused view leaves no half-written head.
    if (!view || !view->getCreator() || !view->getName(name) || name.isEmpty())
        return false;
    indent(out, level);
    word(out, name.buffer());
    out.append(" = ");
    word(out, view->getCreator()->getTag());
    return true;
}

bool
DOCK_LayoutWriter::endEntry(UT_CharString &out, int level, DOCK_Child *view, int flag)
{
    if (!view || !view->hasState())
    {
        out.append(";\n");
        return true;
    }
    return block(out, level, view, flag);
}

bool
DOCK_LayoutWriter::block(UT_CharString &out, int level, DOCK_Child *view, int flag,
                         const char *lines)
{
    out.append("\n");
    indent(out, level);
    out.append("{\n");
    if (lines)
        out.append(lines);
    bool ok = true;
    // A failed saveState is only remembered here, so the closing brace still follows and the
    // braces stay balanced.
    if (view && view->hasState())
        ok = view->saveState(level + 1, out, flag);
    indent(out, level);
    out.append("}\n");
    return ok;
}
