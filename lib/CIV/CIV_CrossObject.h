#ifndef CIV_CrossObject_h
#define CIV_CrossObject_h

#include "CIV_OverlayObject.h"

// A cross marker at one image position that the user can drag, such as the
// pivot of the shape overlays' rotate and scale modes. It writes no
// parameter; its owner reads the position. Positions are image units (0 to
// 1 across the displayed image, y upwards).
class CIV_CrossObject : public CIV_OverlayObject
{
public:
    // At the image centre.
    explicit CIV_CrossObject(IV_State *state);
    ~CIV_CrossObject() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override { draw(r); }

    void setCrossPosition(float x, float y);
    void getPosition(float &x, float &y) const
    {
        x = myX;
        y = myY;
    }

private:
    void press(RE_Event &event);
    void drag(RE_Event &event);
    void release(RE_Event &event);

    float myX = 0.5f, myY = 0.5f;
    float myGrabX = 0.0f, myGrabY = 0.0f;
};

#endif
