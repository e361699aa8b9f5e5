#ifndef SI_CLUSquare_h
#define SI_CLUSquare_h

#include "SI_PanRendered.h"

class UI_Vector;

// The chroma plane of the constant-luminance colour space at the current
// luminance: the value is a vector of luminance, first and second chroma;
// the left button picks the two chromas (hundredths) across -0.81 to 0.81.
class SI_CLUSquare : public SI_PanRendered
{
public:
    SI_CLUSquare(int width, int height);
    ~SI_CLUSquare() override;

    // An attached value is kept as the vector (none when it is not one).
    void valueChanged(int reason) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    UI_Vector *getVector() const { return myVector; }

private:
    void write(RE_Event &event, int reason);

    UI_Vector *myVector = nullptr;
};

#endif
