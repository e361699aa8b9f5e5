#ifndef UI_Color_h
#define UI_Color_h

#include "UI_Object.h"

#include <vector>

class IM_Img;

// A list of colour components filled by picking, with how the picking
// samples (style 0 box, 1 scrub, 2 none) and folds the samples (mode 0
// average, 1 minimum, 2 maximum, 4 none).
class UI_Color : public UI_Object
{
public:
    UI_Color();
    // Components, style and mode.
    UI_Color(const UI_Color &other);
    ~UI_Color() override;

    // The components become the first list combined with each further one
    // by the pick mode; the average divides each component by the number of
    // lists that had it. Nothing for no lists or another mode.
    virtual void combineColors(const std::vector<std::vector<float>> &lists);
    // The components become, by the pick mode, the per-channel average,
    // minimum or maximum of the image over the rectangle spanned by the two
    // pixel positions, clipped to the image's data (zeros when it misses
    // them). Nothing for another mode.
    virtual void sampleImage(const IM_Img &image, int x1, int y1, int x2, int y2);

    void getComponents(std::vector<float> &out) const { out = myComponents; }
    void setComponents(const std::vector<float> &components) { myComponents = components; }
    int getPickStyle() const { return myPickStyle; }
    void setPickStyle(int style) { myPickStyle = style; }
    int getPickMode() const { return myPickMode; }
    void setPickMode(int mode) { myPickMode = mode; }

    // Five floats out: up to four components as they are, the rest folded
    // into the fifth by the pick mode; count (when not null) is how many of
    // the five mean something.
    void getColor(float out[5], int *count) const;

    // The colour at an address; null when it holds something else.
    static UI_Color *lookup(const MSG_Address &address);

private:
    std::vector<float> myComponents;
    int myPickStyle = 2;
    int myPickMode = 4;
};

#endif
