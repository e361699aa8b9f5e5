/*
 * Draws a cross at a position in image units and moves it by press, drag and release. The press
 * stores the pointer's offset from the centre and the drag subtracts it, so the cross does not
 * jump to the pointer.
 */
#include "CIV_CrossObject.h"

#include "IV_ViewInfo.h"
#include "RE_Event.h"
#include "RE_Render.h"

CIV_CrossObject::CIV_CrossObject(IV_State *state) : CIV_OverlayObject(state)
{
    setPressHandlers(0, &CIV_CrossObject::press, &CIV_CrossObject::drag,
                     &CIV_CrossObject::release);
    setPickRendered(true);
}

CIV_CrossObject::~CIV_CrossObject() = default;

void
CIV_CrossObject::setCrossPosition(float x, float y)
{
    myX = x;
    myY = y;
    refresh(UI_REFRESH_POSTED);
}

void
CIV_CrossObject::draw(RE_Render &r)
{
    int w = 0, h = 0;
    getViewer().getDisplaySize(w, h);
    // The size of one display pixel in image units, which keeps the arms the same length on
    // screen. At a width of 400 it is 0.0025, so the left arm is 0.02 long. A zero size gives arms
    // of no length instead of a division by zero.
    const float ux = w > 0 ? 1.0f / float(w) : 0.0f, uy = h > 0 ? 1.0f / float(h) : 0.0f;
    const bool picking = r.isPicking();
    if (picking)
    {
        pushPickName(r, 0, 0);
        r.pushLineWidth(5);
    }
    r.pushColor(gadgetColor(4, false));
    r.drawLine(myX - 8 * ux, myY, myX + 9 * ux, myY);
    r.drawLine(myX, myY - 9 * uy, myX, myY + 8 * uy);
    r.popColor();
    if (picking)
        r.popLineWidth();
}

void
CIV_CrossObject::press(RE_Event &event)
{
    setGrab(true);
    float u, v;
    getViewer().viewerToUnit(event.getX(), event.getY(), u, v);
    myGrabX = u - myX;
    myGrabY = v - myY;
}

void
CIV_CrossObject::drag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float u, v;
    getViewer().viewerToUnit(event.getX(), event.getY(), u, v);
    setCrossPosition(u - myGrabX, v - myGrabY);
}

void
CIV_CrossObject::release(RE_Event &)
{
    if (getGrabFeel() == this)
        setGrab(false);
}
