/*
 * Creates and hands out the looks of the docking widgets from a single shared object. After start,
 * getLook checks the kind, then answers from an array that makeLook fills one slot at a time.
 * Cached looks are deleted with the object, so pointers to them end at stop.
 */
#include "DOCK_Looks.h"

#include "DOCK_AttributesList.h"
#include "DOCK_ViewMoverLook.h"
#include "LO_CornerArrowDecal.h"
#include "LO_GrabMarkDecal.h"
#include "LO_Icon.h"
#include "LO_MicroDeleteDecal.h"
#include "LO_ShutterDecal.h"
#include "SI_Icons.h"
#include "UT_CharString.h"

#include <new>

namespace {

DOCK_Looks *theLooks = nullptr;

LO_Look *
iconLook(const char *name, LO_Attributes *set, unsigned kind)
{
    SI_Icons *icons = SI_Icons::get();
    LO_IconDescription *description = icons ? icons->getIcon(UT_CharString(name)) : nullptr;
    return description ? new LO_Icon(description, set, kind) : nullptr;
}

} // namespace

bool
DOCK_Looks::start()
{
    // A repeated start keeps the existing instance and its looks; a failed allocation leaves null
    // and is reported as false.
    if (!theLooks)
        theLooks = new (std::nothrow) DOCK_Looks();
    return theLooks != nullptr;
}

void
DOCK_Looks::stop()
{
    delete theLooks;
    theLooks = nullptr;
}

DOCK_Looks *
DOCK_Looks::get()
{
    return theLooks;
}

DOCK_Looks::DOCK_Looks() = default;

DOCK_Looks::~DOCK_Looks()
{
    for (LO_Look *&look : myLooks)
    {
        delete look;
        look = nullptr;
    }
}

LO_Look *
DOCK_Looks::getLook(int kind)
{
    if (kind < 0 || kind >= NUM_KINDS)
        return nullptr;
    // This kind bypasses the array, so the destructor never deletes it; the caller has to.
    if (kind == VIEW_MOVER)
        return new DOCK_ViewMoverLook();
    // A null result leaves the slot empty, so an icon that could not be found is looked up again
    // on the next request.
    if (!myLooks[kind])
        myLooks[kind] = makeLook(kind);
    return myLooks[kind];
}

LO_Look *
DOCK_Looks::makeLook(int kind) const
{
    auto set = [](int n) { return DOCK_AttributesList::getSet(n); };
    switch (kind)
    {
    case CLOSE: return iconLook("Title/Close", set(1), 0x80);
    case MOVER: return new LO_GrabMarkDecal(set(2), 0x82);
    case STRIP: return new LO_Look(set(3), 0x83);
    case SPLIT: return iconLook("Title/Split", set(1), 0x80);
    case VIEW_MOVER_BAR: return new LO_Look(set(4), 0x83);
    case WORK_AREA_SPLIT: return new LO_Look(set(5), 0x83);
    case WORK_AREA: return new LO_Look(set(6), 0x83);
    case DOCKABLE_FRAME: return new LO_Look(set(7), 0x83);
    case FRAME: return new LO_Look(set(8), 0x83);
    case SHUTTER:
    case SHUTTER + 1:
    case SHUTTER + 2:
    // The offset from the first shutter kind is the direction: kind 12 gives 12 - 10 = 2. The
    // corner arrows work the same way from 16.
    case SHUTTER + 3: return new LO_ShutterDecal(kind - SHUTTER, set(9), 0x87);
    case CORNER: return new LO_Look(set(10), 0x87);
    case CORNER_CLOSE: return new LO_MicroDeleteDecal(set(11), 0x87);
    case CORNER_ARROW:
    case CORNER_ARROW + 1:
    case CORNER_ARROW + 2:
    case CORNER_ARROW + 3: return new LO_CornerArrowDecal(kind - CORNER_ARROW, set(11), 0x87);
    default: return nullptr;
    }
}
