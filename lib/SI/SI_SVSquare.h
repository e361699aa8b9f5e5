#ifndef SI_SVSquare_h
#define SI_SVSquare_h

#include "SI_PanRendered.h"

class UI_Vector;

// A square of saturation (across) against value (up) for the hue of the HSV
// vector it edits. The left button sets saturation and value, in
// hundredths; a cross-hair drawn in xor mode marks them. The hue is never
// written here.
class SI_SVSquare : public SI_PanRendered
{
public:
    SI_SVSquare(int width, int height);
    ~SI_SVSquare() override;

    // An attached value is kept as the vector (none when it is not one).
    void valueChanged(int reason) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    UI_Vector *getVector() const { return myHsv; }

    // Saturation and value at a position, held inside the feel, in
    // hundredths within 0 to 1.
    void saturationValueAt(int x, int y, float &saturation, float &value);

private:
    void apply(RE_Event &event, int reason);

    UI_Vector *myHsv = nullptr;
};

#endif
