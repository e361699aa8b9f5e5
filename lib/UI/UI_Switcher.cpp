/*
 * Keeps a list of owned pages and, outside of layout, makes only the shown one a child of the
 * container. A change of page goes through showPage, which takes the old page out, puts the new
 * one in, sets the size and asks for a new layout. With fit-all-pages, layout puts the waiting
 * pages in for one pass and takes them out again. mySwitching is raised around these moves, so
 * that layout invalidation coming up from them stops at the switcher.
 */
#include "UI_Switcher.h"

#include "UI_Event.h"
#include "UI_Layout.h"
#include "UI_Value.h"

#include <algorithm>

UI_Switcher::UI_Switcher(UI_Layout *layout, LO_Look *look, int width, int height)
    : UI_Container(layout, look, width, height)
{
}

UI_Switcher::~UI_Switcher()
{
    // The current page is a child: the container deletes it.
    std::vector<UI_Feel *> pages;
    // The list is emptied before the deletes, so a call that comes back while a page goes away
    // finds no pages.
    pages.swap(myPages);
    for (UI_Feel *page : pages)
        if (page && page != myCurrent)
            delete page;
}

int
UI_Switcher::indexOf(const UI_Feel *page) const
{
    auto it = std::find(myPages.begin(), myPages.end(), page);
    // Null gives -1 even though the list can hold null entries, which replaceChild stores when it
    // gets no new page.
    return page && it != myPages.end() ? int(it - myPages.begin()) : -1;
}

bool
UI_Switcher::takeOutCurrent()
{
    // Having no current page counts as success, so showPage can use this for the first page too.
    if (!myCurrent)
        return true;
    mySwitching = true;
    bool ok = UI_Container::removeChild(myCurrent);
    mySwitching = false;
    if (!ok)
        return false;
    // Only the shown page is open.
    myCurrent->setOpen(false);
    myCurrent = nullptr;
    return true;
}

bool
UI_Switcher::showPage(int index)
{
    // The cast makes a negative index huge, so one test covers both ends. An empty entry while
    // nothing shows is refused here as well, as both pointers are null.
    if (unsigned(index) >= myPages.size() || myPages[size_t(index)] == myCurrent)
        return false;
    if (!takeOutCurrent())
        return false;
    // The old page is already out at this point, so an empty entry leaves the switcher showing
    // nothing.
    UI_Feel *page = myPages[size_t(index)];
    if (!page)
        return false;
    myCurrent = page;
    mySwitching = true;
    UI_Container::addChild(page);
    mySwitching = false;

    int width = 0, height = 0;
    getNaturalSize(width, height);
    // The requested size is a lower limit: a natural width of 120 against a requested 100 gives
    // 120, and one of 80 gives 100.
    setSize(std::max(width, getRequestedWidth()), std::max(height, getRequestedHeight()));
    page->setPosition(0, 0);
    // With fit-all-pages the size does not depend on the page shown, so only this feel is marked.
    // Otherwise the parents have to lay out again too.
    if (myFitAllPages)
        UI_Feel::setLayoutValid(false);
    else
        UI_Feel::setLayoutValidUp(false);
    relayoutTop();
    return true;
}

bool
UI_Switcher::setCurrent(UI_Feel *page)
{
    if (!page)
    {
        if (!myCurrent || !takeOutCurrent())
            return false;
        relayoutTop();
        return true;
    }
    int index = indexOf(page);
    return index >= 0 && showPage(index);
}

bool
UI_Switcher::addChild(UI_Feel *feel)
{
    if (!feel)
        return false;
    myPages.push_back(feel);
    int index = int(myPages.size()) - 1;
    UI_Value *value = getValue();
    // Without a value the first page shows at once. With one, a closed switcher waits for open()
    // to choose the page.
    bool show = (!value && index == 0) || (isOpen() && value && value->getInt() == index);
    if (show && !myCurrent)
    {
        myCurrent = feel;
        UI_Container::addChild(feel);
    }
    else if (show)
        showPage(index);
    return true;
}

bool
UI_Switcher::insertChild(int index, UI_Feel *feel)
{
    if (!feel)
        return false;
    index = std::max(0, std::min(index, int(myPages.size())));
    myPages.insert(myPages.begin() + index, feel);
    UI_Value *value = getValue();
    if ((value && value->getInt() == index) || (!value && index == 0))
        showPage(index);
    return false;
}

bool
UI_Switcher::removeChild(UI_Feel *feel)
{
    int index = indexOf(feel);
    if (index < 0)
        return false;
    // The page leaves the list but is not deleted, so it belongs to the caller again.
    myPages.erase(myPages.begin() + index);
    if (feel != myCurrent)
        return true;
    // The page that moves into the freed place shows next, or the new last one: of three pages,
    // removing a shown page 0 shows the former page 1, and removing a shown page 2 shows page 1.
    if (myPages.empty())
    {
        takeOutCurrent();
        relayoutTop();
    }
    else if (index == int(myPages.size()))
        showPage(index - 1);
    else
        showPage(index);
    return true;
}

bool
UI_Switcher::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    int index = indexOf(oldFeel);
    if (index < 0)
        return false;
    // The old page is not deleted. A null newFeel keeps the place in the list, so the other pages
    // keep their indexes.
    myPages[size_t(index)] = newFeel;
    if (keepGeometry && newFeel)
    {
        newFeel->setGeometry(oldFeel->getRequestedX(), oldFeel->getRequestedY(),
                             oldFeel->getRequestedWidth(), oldFeel->getRequestedHeight());
        newFeel->setStretchHorizontal(oldFeel->isStretchHorizontal());
        newFeel->setStretchVertical(oldFeel->isStretchVertical());
        newFeel->setLayoutNatural(oldFeel->isLayoutNaturalWidth(),
                                  oldFeel->isLayoutNaturalHeight());
        newFeel->setNatural(oldFeel->isNaturalWidth(), oldFeel->isNaturalHeight());
    }
    if (oldFeel == myCurrent)
    {
        takeOutCurrent();
        if (!newFeel || !showPage(index))
            relayoutTop();
    }
    return true;
}

void
UI_Switcher::removeAllChildren()
{
    // The shown page leaves the container before it is deleted, so the container's own clean-up
    // does not meet it again.
    takeOutCurrent();
    std::vector<UI_Feel *> pages;
    pages.swap(myPages);
    for (UI_Feel *page : pages)
        delete page;
    UI_Container::removeAllChildren();
}

bool
UI_Switcher::hasChild(const UI_Feel *feel) const
{
    return indexOf(feel) >= 0;
}

UI_Feel *
UI_Switcher::getChild(int index) const
{
    return unsigned(index) < myPages.size() ? myPages[size_t(index)] : nullptr;
}

UI_Feel *
UI_Switcher::findChildByAddress(const MSG_Address &address) const
{
    for (UI_Feel *page : myPages)
        if (page && page->getAddress() == address)
            return page;
    return nullptr;
}

bool
UI_Switcher::findChildIndex(const UI_Feel *feel, int &index) const
{
    int at = indexOf(feel);
    if (at < 0)
        return false;
    index = at;
    return true;
}

int
UI_Switcher::getNumChildren() const
{
    return int(myPages.size());
}

void
UI_Switcher::open()
{
    setOpenFlag(true);
    UI_Value *value = getValue();
    if (!myCurrent && !myPages.empty() && value)
    {
        if (unsigned(value->getInt()) < myPages.size())
            showPage(value->getInt());
        else
        {
            // Page 0 shows before the value is announced, so a valueChanged that comes back asks
            // for the page already shown and changes nothing.
            showPage(0);
            value->setInt(0);
            value->changed(this, UI_VALUE_CHANGED);
        }
    }
    UI_Container::open();
}

void
UI_Switcher::valueChanged(int reason)
{
    // A value that names no page leaves the present page showing, because showPage refuses it.
    if (getValue() && isOpen())
        showPage(getValue()->getInt());
    UI_Container::valueChanged(reason);
}

void
UI_Switcher::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    mySwitching = true;
    std::vector<UI_Feel *> added;
    if (myFitAllPages)
        for (UI_Feel *page : myPages)
            if (page && page != myCurrent)
            {
                // A page that was open before is entered as null, so the clean-up below closes
                // only the pages that were closed when they were added.
                bool wasOpen = page->isOpen();
                if (UI_Container::addChild(page))
                    added.push_back(wasOpen ? nullptr : page);
            }
    if (UI_Layout *layout = getLayout())
        layout->arrange(*this);
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    for (UI_Feel *page : myPages)
        if (page && page != myCurrent && UI_Container::hasChild(page))
        {
            UI_Container::removeChild(page);
            if (std::find(added.begin(), added.end(), page) != added.end())
                page->setOpen(false);
        }
    mySwitching = false;
    endLayout(previous);
}

void
UI_Switcher::getNaturalSize(int &width, int &height)
{
    UI_Container::getNaturalSize(width, height);
    if (!myFitAllPages)
        return;
    // The current page is a child and already counted by the container, so only the waiting ones
    // are added to the maximum.
    for (UI_Feel *page : myPages)
    {
        if (!page || page == myCurrent)
            continue;
        int w = 0, h = 0;
        page->getNaturalSize(w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

void
UI_Switcher::setEnabled(bool on)
{
    UI_Container::setEnabled(on);
    // The waiting pages are not children, so the container's call does not reach them.
    for (UI_Feel *page : myPages)
        if (page && page != myCurrent)
            page->setEnabled(on);
}

void
UI_Switcher::setLayoutValid(bool on)
{
    UI_Container::setLayoutValid(on);
    for (UI_Feel *page : myPages)
        if (page && page != myCurrent)
            page->setLayoutValid(on);
}

void
UI_Switcher::setLayoutValidUp(bool on)
{
    if (mySwitching)
        return;
    UI_Feel::setLayoutValidUp(on);
}
