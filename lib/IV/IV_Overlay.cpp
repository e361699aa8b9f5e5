/*
 * Draws a layer of overlay objects over a viewer's image and passes the right button to its
 * parent. Drawing and picking both run the container's pass between the view's beginDraw and
 * endDraw, so that objects are hit where they are seen. The state is not owned and may be null,
 * but one that is given has to outlive the overlay, whose destructor still calls it.
 */
#include "IV_Overlay.h"

#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Render.h"

IV_Overlay::IV_Overlay(IV_State *state, const IV_OverlayCreator *creator)
    : UI_Container(nullptr, nullptr, 0, 0), myCreator(creator), myState(state)
{
    if (myState)
        myState->addListener(getAddress());
}

IV_Overlay::~IV_Overlay()
{
    if (myState)
        myState->removeListener(getAddress());
}

void
IV_Overlay::layout()
{
    if (isLayoutValid())
        return;
    // The value from beginLayout has to go back to endLayout.
    bool previous = beginLayout();
    coverAll(getChildren(), getRequestedWidth(), getRequestedHeight());
    endLayout(previous);
}

void
IV_Overlay::coverAll(const std::vector<UI_Feel *> &feels, int width, int height)
{
    for (UI_Feel *feel : feels)
    {
        if (!feel)
            continue;
        // The size is set first, because a nested layout works from it.
        feel->setGeometry(0, 0, width, height);
        feel->layout();
    }
}

void
IV_Overlay::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    UI_Container::getHotKeyContexts(list);
    list.emplace_back("Image Viewer/Overlay");
}

void
IV_Overlay::rightPress(RE_Event &event)
{
    // Without a parent the event is dropped.
    if (UI_Feel *parent = getParent())
        parent->rightPress(event);
}

void
IV_Overlay::rightDrag(RE_Event &event)
{
    if (UI_Feel *parent = getParent())
        parent->rightDrag(event);
}

void
IV_Overlay::rightRelease(RE_Event &event)
{
    if (UI_Feel *parent = getParent())
        parent->rightRelease(event);
}

void
IV_Overlay::draw(RE_Render &r)
{
    const IV_ViewInfo &view = getView();
    view.beginDraw(r);
    UI_Container::draw(r);
    view.endDraw(r);
}

void
IV_Overlay::createWindow()
{
}

void
IV_Overlay::pickDraw(RE_Render &r)
{
    const IV_ViewInfo &view = getView();
    view.beginDraw(r);
    UI_Container::pickDraw(r);
    view.endDraw(r);
}

bool
IV_Overlay::attachSource(IS_ImgSource *)
{
    return true;
}

void
IV_Overlay::nudgeStep(int, bool)
{
}

const IV_ViewInfo &
IV_Overlay::getView() const
{
    // Static, so that the reference returned without a state stays valid.
    static const IV_ViewInfo theEmpty;
    return myState ? myState->getViewInfo() : theEmpty;
}
