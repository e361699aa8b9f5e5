// The default contents of a view that holds a dock of its own.

#include "DOCK_Child.h"

#include "DOCK_Dock.h"
#include "DOCK_DockCreator.h"

void
DOCK_Child::restoreContentsLayout()
{
    auto *inner = dynamic_cast<DOCK_Dock *>(getContents());
    if (inner && inner->getDockCreator())
        inner->applyLayoutText(inner->getDockCreator()->getDefaultLayout());
}
