/*
 * Sizes a dock child when it is made, passes layout saving on to a dock nested in it, and makes
 * and frees the creators of child kinds. The creator pointer is the caller's own, passed by
 * reference, and whether it is null is the only record of whether a kind is started.
 */
#include "CAP_DockChild.h"

#include "CAP_Dock.h"
#include "DOCK_Dock.h"

CAP_DockChild::CAP_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents)
{
    // A view fills its tile of the work area.
    if (creator && creator->getId().getKind() == DOCK_ChildId::KIND_VIEW)
    {
        setStretchHorizontal(true);
        setStretchVertical(true);
        if (contents)
        {
            contents->setStretchHorizontal(true);
            contents->setStretchVertical(true);
        }
    }
}

CAP_DockChild::~CAP_DockChild() = default;

bool
CAP_DockChild::saveContentsLayout(int indent, UT_CharString &out, int flags)
{
    // The cast also yields null for null contents, so a child without contents counts as saved.
    if (auto *dock = dynamic_cast<DOCK_Dock *>(getContents()))
        return dock->saveChildren(indent, out, flags);
    return true;
}

COPUI_Environment *
CAP_DockChild::environmentOf(DOCK_Dock *dock)
{
    auto *main = dynamic_cast<CAP_Dock *>(dock);
    return main ? main->getEnvironment() : nullptr;
}

bool
CAP_DockChild::startCreator(DOCK_ChildCreator *&creator, const char *label, const char *tag,
                            int kind, int index, uint32_t flags,
                            DOCK_ChildCreator::CreateFunc create)
{
    // A repeated start keeps the existing creator and ignores the new label, flags and function.
    if (!creator)
        creator = new DOCK_ChildCreator(label, tag, DOCK_ChildId(CAP_Dock::theDockKind, kind, index),
                                        flags, create);
    return creator != nullptr;
}

void
CAP_DockChild::stopCreator(DOCK_ChildCreator *&creator)
{
    if (!creator)
        return;
    DOCK_ChildCreator::unregisterCommands(creator);
    delete creator;
    // Nulling the caller's pointer makes a second stop harmless and lets a later start make a new
    // creator.
    creator = nullptr;
}
