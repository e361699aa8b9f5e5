#ifndef SI_HSVRectangle_h
#define SI_HSVRectangle_h

#include "UI_Feel.h"

class UI_Vector;

// A strip with every hue from left to right (0 to 360 degrees) and, from
// bottom to top, black, the full colour and white: the lower half raises
// the value at saturation 1, the upper half lowers the saturation at value
// 1. The value is a vector of hue, saturation and value; the left and the
// right button pick alike.
class SI_HSVRectangle : public UI_Feel
{
public:
    SI_HSVRectangle(int width, int height);
    ~SI_HSVRectangle() override;

    // An attached value is kept as the vector (none when it is not one).
    void valueChanged(int reason) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightDrag(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    UI_Vector *getVector() const { return myVector; }

    // Hue (0 to 360), saturation and value (0 to 1) at a position of the
    // feel; a position on the look's border or beyond gives the nearest
    // edge's colour.
    void hsvAt(int x, int y, float &hue, float &saturation, float &value);

private:
    void press(RE_Event &event);
    void drag(RE_Event &event);
    void release(RE_Event &event);
    void write(RE_Event &event, int reason);

    UI_Vector *myVector = nullptr;
};

#endif
