#ifndef SI_HSCircle_h
#define SI_HSCircle_h

#include "SI_PanRendered.h"

class UI_Vector;

// A hue and saturation disk: the value is a vector whose element 0 is the
// hue in degrees (0 at the right, growing counter-clockwise, -180 to 180)
// and element 1 the saturation (the distance from the centre, 0 to 1). The
// left button picks; a marker shows the current colour.
class SI_HSCircle : public SI_PanRendered
{
public:
    SI_HSCircle(int width, int height);
    ~SI_HSCircle() override;

    // An attached value is kept as the vector (none when it is not one).
    void valueChanged(int reason) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    UI_Vector *getVector() const { return myVector; }

    // Hue (tenths of a degree) and saturation (hundredths, at most 1) of a
    // point of the unit disk; the hue is 0 at the centre. With wrap a
    // negative hue gets 360 added (0 to 360), otherwise it is -180 to 180.
    static void hueSaturationAt(float x, float y, bool wrap, float &hue, float &saturation);

private:
    void write(RE_Event &event, int reason);

    UI_Vector *myVector = nullptr;
};

#endif
