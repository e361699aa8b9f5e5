/*
 * Holds a table of shared look objects behind one static pointer. start makes the holder, getLook
 * fills a slot when its kind is first asked for, and stop deletes the holder and, through its
 * destructor, the looks, so a pointer got from getLook must not be used after stop.
 */
#include "WS_Looks.h"

#include "WS_AttributesList.h"
#include "WS_ImportExportLook.h"
#include "WS_InputText.h"
#include "WS_UnderlayLook.h"

namespace {
WS_Looks *theLooks = nullptr;
}

WS_Looks::WS_Looks()
{
    for (LO_Look *&look : myLooks)
        look = nullptr;
}

WS_Looks::~WS_Looks()
{
    for (LO_Look *&look : myLooks)
    {
        delete look;
        look = nullptr;
    }
}

bool
WS_Looks::start()
{
    if (!theLooks)
        theLooks = new WS_Looks();
    return theLooks != nullptr;
}

void
WS_Looks::stop()
{
    delete theLooks;
    theLooks = nullptr;
}

WS_Looks *
WS_Looks::get()
{
    return theLooks;
}

LO_Look *
WS_Looks::getLook(int kind)
{
    if (kind < 0 || kind >= NUM_KINDS)
        return nullptr;
    if (myLooks[kind])
        return myLooks[kind];
    WS_AttributesList *list = WS_AttributesList::get();
    // Nothing is stored in this case, so a later call tries again once the list exists.
    if (!list)
        return nullptr;
    switch (kind)
    {
    case EXPORT_MARKER:
        myLooks[kind] = new WS_ImportExportLook(list->getAttributes(2), WS_ImportExportLook::EXPORT);
        break;
    case IMPORT_MARKER:
        myLooks[kind] = new WS_ImportExportLook(list->getAttributes(2), WS_ImportExportLook::IMPORT);
        break;
    case INPUT_STUB:
        myLooks[kind] = new WS_InputText(list->getAttributes(0));
        break;
    case UNDERLAY:
        myLooks[kind] = new WS_UnderlayLook(list->getAttributes(5));
        break;
    // Kinds 2 and 4 pass the range check and end here, leaving their slots null.
    default:
        break;
    }
    return myLooks[kind];
}
