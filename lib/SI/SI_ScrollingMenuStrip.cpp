/*
 * Puts a menu strip's items into a scroll area that is the strip's own child, while callers still
 * see the items as the strip's children. myRedirect chooses the list: normally the child
 * operations go to the scroll area, and an OwnChildren guard switches them to the strip's real
 * list while the base class lays out, searches or draws. Items that pass through takeItem() and
 * dropItem() are marked as menu items and listened to, which keeps the base's current item valid.
 * Once the scroll area is gone, the child operations fall back to those of the plain strip.
 */
#include "SI_ScrollingMenuStrip.h"

#include "RE_Event.h"
#include "SI_Looks.h"
#include "SI_ScrollFinite.h"
#include "UI_Button.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"
#include "UT_ScopedFlag.h"

#include <algorithm>
#include <climits>

namespace {

// A feel that is not a button, such as a separator, is left as it is.
void
markItem(UI_Feel *feel, bool on)
{
    if (auto *button = dynamic_cast<UI_Button *>(feel))
        button->setMenuItem(on);
}

// The strip's own child list for the time of a walk over it.
class OwnChildren : public UT_ScopedFlag
{
public:
    explicit OwnChildren(bool &flag) : UT_ScopedFlag(flag, false) {}
};

} // namespace

SI_ScrollingMenuStrip::SI_ScrollingMenuStrip(int screen) : SI_MenuStrip(screen)
{
    setColumnLength(INT_MAX);
    build();
}

SI_ScrollingMenuStrip::SI_ScrollingMenuStrip(UI_Value *value, int screen)
    : SI_MenuStrip(value, screen)
{
    build();
}

void
SI_ScrollingMenuStrip::build()
{
    auto *contents = new UI_ScrollFinite(new UI_LayoutVertical(UI_Layout::FILL, 0, 0, 0, false),
                                         SI_Looks::lookOf(SI_Looks::PANEL), 0, 0);
    contents->setLayoutNatural(true, true);
    myScrollArea = new SI_ScrollFinite(contents, false, true);
    myScrollArea->setStretchHorizontal(true);
    myScrollArea->setStretchVertical(true);
    // myScrollArea is already set here, so without the guard a child operation called on the strip
    // would go to the area itself instead of the strip's own list.
    OwnChildren own(myRedirect);
    SI_MenuStrip::addChild(myScrollArea);
}

SI_ScrollingMenuStrip::~SI_ScrollingMenuStrip()
{
    // Redirection ends first and the pointer is cleared before the delete, so a call that comes
    // back to the strip while the area goes down finds the strip's own list and no half-destroyed
    // area.
    myRedirect = false;
    SI_ScrollFinite *area = myScrollArea;
    myScrollArea = nullptr;
    delete area;
}

UI_ScrollFinite *
SI_ScrollingMenuStrip::getContents() const
{
    return myScrollArea ? myScrollArea->getScrollArea() : nullptr;
}

void
SI_ScrollingMenuStrip::layout()
{
    // The guard covers both base layouts below, which have to place the scroll area and not the
    // items.
    OwnChildren own(myRedirect);
    SI_MenuStrip::layout();
    UI_ScrollFinite *contents = getContents();
    if (!contents)
        return;
    // What the items need, not the small size a scroll area asks for.
    int width = 0, height = 0;
    contents->UI_Container::getNaturalSize(width, height);
    height = std::min(height, theMaxHeight);
    // The strip is enlarged only when it is lower than the items need. One that is already high
    // enough keeps the size it was given.
    if (getRequestedHeight() >= height)
        return;
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    // Items needing 500 pixels are cut to 200, and borders of 2 above and below make the strip 204
    // high; items needing 120 give 124. The new size needs the second layout to reach the scroll
    // area.
    setSize(getRequestedWidth(), height + top + bottom);
    SI_MenuStrip::layout();
}

UI_Feel *
SI_ScrollingMenuStrip::findFeel(RE_Event &event, int &detail)
{
    OwnChildren own(myRedirect);
    return SI_MenuStrip::findFeel(event, detail);
}

void
SI_ScrollingMenuStrip::draw(RE_Render &r)
{
    OwnChildren own(myRedirect);
    SI_MenuStrip::draw(r);
}

// Guarded here as well as in draw(), because it can be called without draw() around it.
void
SI_ScrollingMenuStrip::drawChildren(RE_Render &r)
{
    OwnChildren own(myRedirect);
    SI_MenuStrip::drawChildren(r);
}

// Call it after the area has accepted the feel, so that a refused one is neither marked nor
// listened to.
void
SI_ScrollingMenuStrip::takeItem(UI_Feel *feel)
{
    markItem(feel, true);
    // The items are no children of the strip: it hears of their deletion
    // as a listener, so that no deleted item stays current.
    feel->addInterest(this);
}

// The feel must still be alive, as it is unmarked and loses its listener here. Deleted items take
// the other way, through interestDeleted().
void
SI_ScrollingMenuStrip::dropItem(UI_Feel *feel)
{
    markItem(feel, false);
    feel->removeInterest(this);
    // An item that leaves is forgotten as a deleted one is.
    if (feel == getCurrentItem())
        SI_MenuStrip::interestDeleted(feel);
}

bool
SI_ScrollingMenuStrip::addChild(UI_Feel *feel)
{
    if (!redirects())
        return SI_MenuStrip::addChild(feel);
    if (!myScrollArea->addChild(feel))
        return false;
    takeItem(feel);
    return true;
}

bool
SI_ScrollingMenuStrip::insertChild(int index, UI_Feel *feel)
{
    if (!redirects())
        return SI_MenuStrip::insertChild(index, feel);
    if (!myScrollArea->insertChild(index, feel))
        return false;
    takeItem(feel);
    return true;
}

bool
SI_ScrollingMenuStrip::removeChild(UI_Feel *feel)
{
    if (!redirects())
        return SI_MenuStrip::removeChild(feel);
    if (!myScrollArea->removeChild(feel))
        return false;
    dropItem(feel);
    return true;
}

// The old item is dropped before the new one is taken. If the old one was current it is forgotten,
// and the new one does not inherit that role here.
bool
SI_ScrollingMenuStrip::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    if (!redirects())
        return SI_MenuStrip::replaceChild(oldFeel, newFeel, keepGeometry);
    if (!myScrollArea->replaceChild(oldFeel, newFeel, keepGeometry))
        return false;
    dropItem(oldFeel);
    takeItem(newFeel);
    return true;
}

void
SI_ScrollingMenuStrip::removeAllChildren()
{
    if (!redirects())
    {
        SI_MenuStrip::removeAllChildren();
        return;
    }
    clearItems();
}

bool
SI_ScrollingMenuStrip::hasChild(const UI_Feel *feel) const
{
    return redirects() ? myScrollArea->hasChild(feel) : SI_MenuStrip::hasChild(feel);
}

// While redirecting, the index counts items in the scroll area; under an OwnChildren guard it
// counts the strip's real children.
UI_Feel *
SI_ScrollingMenuStrip::getChild(int index) const
{
    return redirects() ? myScrollArea->getChild(index) : SI_MenuStrip::getChild(index);
}

UI_Feel *
SI_ScrollingMenuStrip::findChildByAddress(const MSG_Address &address) const
{
    return redirects() ? myScrollArea->findChildByAddress(address)
                       : SI_MenuStrip::findChildByAddress(address);
}

bool
SI_ScrollingMenuStrip::findChildIndex(const UI_Feel *feel, int &index) const
{
    return redirects() ? myScrollArea->findChildIndex(feel, index)
                       : SI_MenuStrip::findChildIndex(feel, index);
}

int
SI_ScrollingMenuStrip::getNumChildren() const
{
    return redirects() ? myScrollArea->getNumChildren() : SI_MenuStrip::getNumChildren();
}

// Deleted items arrive here too, so the base is told in every case and can forget its current
// item.
void
SI_ScrollingMenuStrip::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myScrollArea)
        myScrollArea = nullptr;
    SI_MenuStrip::interestDeleted(deleted);
}

MSG_Message *
SI_ScrollingMenuStrip::trackMotion(RE_Event &event)
{
    if (UI_ScrollFinite *contents = getContents())
    {
        // The copy carries the pointer in the contents' coordinates, reached by way of the
        // window's; the event itself stays in the strip's for findFeel() and the base.
        RE_Event at(event);
        int x = event.getX(), y = event.getY();
        toWindow(x, y);
        contents->toLocal(x, y);
        at.setX(x);
        at.setY(y);
        int detail = 0;
        UI_Feel *hit = findFeel(event, detail);
        // The strip's frame, the area and its plane are no items.
        bool overItem = hit && hit != this && hit != myScrollArea && hit != contents;
        if (overItem)
        {
            // A later drag past the items slides by the motion from here.
            contents->stopAutoScroll();
            contents->resetPointer(at);
        }
        else
            contents->dragScroll(at);
    }
    return SI_MenuStrip::trackMotion(event);
}

void
SI_ScrollingMenuStrip::clearItems()
{
    if (UI_ScrollFinite *contents = getContents())
        contents->removeAllChildren();
}

// Tests the area and not the redirection, so an item lands in the scroll area even while a guard
// is active.
void
SI_ScrollingMenuStrip::appendItem(UI_Feel *feel)
{
    if (!myScrollArea)
    {
        SI_MenuStrip::appendItem(feel);
        return;
    }
    if (myScrollArea->addChild(feel))
        takeItem(feel);
}

// A height left from a longer list would pass the early return in layout(); from zero the strip is
// fitted to its items again.
void
SI_ScrollingMenuStrip::resetSize()
{
    setSize(0, 0);
    if (myScrollArea)
        myScrollArea->setSize(0, 0);
    if (UI_ScrollFinite *contents = getContents())
        contents->setSize(0, 0);
}
