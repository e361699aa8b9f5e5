#ifndef SI_HueRotate_h
#define SI_HueRotate_h

#include "UI_Feel.h"

// A dial that edits an angle in degrees (0 up to 360) held in a float
// value: dragging with the left button around the centre adds the swept
// angle, counter-clockwise on the screen increasing it, in steps of a tenth
// of a degree. The look shows two hue rings, the inner one turned by the
// angle.
class SI_HueRotate : public UI_Feel
{
public:
    SI_HueRotate(int width, int height);
    ~SI_HueRotate() override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // The pointer's distance from the centre (0 to 1, hundredths) and its
    // angle, counter-clockwise in tenths of a degree (180 to 540; only
    // differences count).
    void pointerToPolar(int x, int y, float &radius, float &angle);

private:
    void rotateTo(RE_Event &event, bool dragging);

    float myLastAngle = 0.0f;
};

#endif
