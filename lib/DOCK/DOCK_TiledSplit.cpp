/*
 * Moves the split with SI_Split's handling while a tiled container's children are held raw, then
 * drops its saved shares; other containers get the plain handling.
 */
#include "DOCK_TiledSplit.h"

#include "DOCK_Looks.h"
#include "DOCK_TiledContainer.h"

DOCK_TiledSplit::DOCK_TiledSplit(bool vertical) : SI_Split(vertical, 8)
{
    if (DOCK_Looks *looks = DOCK_Looks::get())
        if (LO_Look *look = looks->getLook(6))
            setLook(look);
}

DOCK_TiledSplit::~DOCK_TiledSplit() = default;

void
DOCK_TiledSplit::splitMoved(UI_Container &container)
{
    auto *tiled = dynamic_cast<DOCK_TiledContainer *>(&container);
    if (!tiled)
    {
        SI_Split::splitMoved(container);
        return;
    }
    {
        // The inner block ends the raw access before dropSavedShares runs.
        DOCK_TiledContainer::RawChildren raw(*tiled);
        SI_Split::splitMoved(container);
    }
    tiled->dropSavedShares();
}
