/*
 * Marks the drop position with one horizontal line and takes it away by drawing the same line a
 * second time. The end points are kept from drawing to erasing, so a change of bounds or side in
 * between does not alter which line is erased. drawOutline erases before it draws, which keeps one
 * line at most.
 */
#include "SI_TextTitleDND.h"

#include "RE_Render.h"
#include "SI_TextTitle.h"
#include "UI_Feel.h"

#include <algorithm>

namespace {

SI_TextTitleDND *theDrawer = nullptr;

} // namespace

SI_TextTitleDND::SI_TextTitleDND() = default;

SI_TextTitleDND::~SI_TextTitleDND() = default;

void
SI_TextTitleDND::setBounds(int x, int y, int width, int height)
{
    myBoundsX = x;
    myBoundsY = y;
    myBoundsWidth = width;
    myBoundsHeight = height;
}

void
SI_TextTitleDND::drawOutline(RE_Render &r, RE_Event &, UI_Feel *target)
{
    eraseOutline(r);
    if (!target)
        return;
    int x = 0, y = 0;
    target->toWindow(x, y);
    int length = target->getPlacedWidth();
    y = myAbove ? y - 1 : y + target->getPlacedHeight();
    if (y < myBoundsY || y >= myBoundsY + myBoundsHeight)
        return;
    // A title starting at 10 in bounds starting at 20 gets its line from 20; one wholly beside the
    // bounds gives first >= last and no line.
    int first = std::max(x, myBoundsX);
    int last = std::min(x + length, myBoundsX + myBoundsWidth - 1);
    if (first >= last)
        return;
    myX1 = first;
    myX2 = last + 1;
    myY = y;
    r.drawLineI(myX1, myY, myX2, myY);
    myDrawn = true;
}

void
SI_TextTitleDND::eraseOutline(RE_Render &r)
{
    if (!myDrawn)
        return;
    r.drawLineI(myX1, myY, myX2, myY);
    myDrawn = false;
}

SI_TextTitleDND *
SI_TextTitleDND::get()
{
    return theDrawer;
}

bool
SI_TextTitleDND::start()
{
    if (!theDrawer)
        theDrawer = new SI_TextTitleDND;
    return theDrawer != nullptr;
}

void
SI_TextTitleDND::stop()
{
    delete theDrawer;
    theDrawer = nullptr;
    SI_TextTitle::deleteMenu();
}
