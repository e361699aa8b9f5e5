/*
 * Maps menu positions to zoom factors through a fixed table, with one optional extra item in
 * front. A non-zero myOtherZoom moves the table entries down by one, so the count, both lookups
 * and showZoom have to apply the same offset.
 */
#include "IV_ZoomMenu.h"

namespace {

struct Zoom
{
    const char *label;
    int zoom;
};

const Zoom theZooms[] = {{"16 X", 16}, {"8 X", 8},   {"4 X", 4},   {"3 X", 3},
                         {"2 X", 2},   {"Normal", 1}, {"1/2", -2}, {"1/3", -3},
                         {"1/4", -4},  {"1/8", -8},  {"1/16", -16}};
const int theNumZooms = int(sizeof(theZooms) / sizeof(theZooms[0]));

} // namespace

IV_ZoomMenu::~IV_ZoomMenu() = default;

int
IV_ZoomMenu::getNumItems()
{
    return myOtherZoom ? theNumZooms + 1 : theNumZooms;
}

const char *
IV_ZoomMenu::getItemLabel(int index)
{
    if (index < 0 || index >= getNumItems())
        return nullptr;
    if (myOtherZoom)
    {
        if (index == 0)
        {
            // The text is kept in myLabel because the caller gets a bare pointer; the next call
            // for this item overwrites it. -6 gives "1/6".
            myLabel = myOtherZoom > 0 ? std::to_string(myOtherZoom) + " X"
                                      : "1/" + std::to_string(-myOtherZoom);
            return myLabel.c_str();
        }
        --index;
    }
    return theZooms[index].label;
}

int
IV_ZoomMenu::getItemZoom(int index)
{
    if (index < 0 || index >= getNumItems())
        return 1;
    if (myOtherZoom)
    {
        if (index == 0)
            return myOtherZoom;
        --index;
    }
    return theZooms[index].zoom;
}

void
IV_ZoomMenu::showZoom(int zoom)
{
    for (int i = 0; i < theNumZooms; ++i)
        if (theZooms[i].zoom == zoom)
        {
            // With another zoom present, zoom 2 at table index 4 becomes item 5.
            const int item = myOtherZoom ? i + 1 : i;
            if (getInt() != item)
                setInt(item);
            return;
        }
    myOtherZoom = zoom;
    if (getInt() != 0)
        setInt(0);
}
