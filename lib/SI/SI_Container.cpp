/*
 * Takes a container's look from the SI_Looks catalogue and keeps a flat container from making a
 * window or answering a hit test itself.
 */
#include "SI_Container.h"

#include "SI_Looks.h"

SI_Container::SI_Container(bool flat, int lookKind, UI_Layout *layout)
    : UI_Container(layout, nullptr, 0, 0), myFlat(flat)
{
    if (flat && lookKind == SI_Looks::NONE)
    {
        setTransparent(true);
        return;
    }
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(lookKind != SI_Looks::NONE ? lookKind : SI_Looks::CONTAINER));
}

SI_Container::~SI_Container() = default;

UI_Feel *
SI_Container::findFeel(RE_Event &event, int &detail)
{
    UI_Feel *found = UI_Container::findFeel(event, detail);
    // Only the container itself is turned into null; a child that was hit is still returned.
    return myFlat && found == this ? nullptr : found;
}

void
SI_Container::createWindow()
{
    if (!myFlat)
        UI_Container::createWindow();
}
