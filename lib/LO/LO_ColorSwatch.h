#ifndef LO_ColorSwatch_h
#define LO_ColorSwatch_h

#include "LO_Look.h"

class UT_Color;

// The base of the colour swatches: one colour inset in a bevelled frame.
// The subclasses say where the colour comes from.
class LO_ColorSwatch : public LO_Look
{
public:
    ~LO_ColorSwatch() override;

    // The base look's size plus twice the insets.
    void getNaturalSize(int &width, int &height) override;
    // The colour inside the frame, shrunk by the insets on every side; only
    // for a look of the fill kind, and only while the colour is shown and
    // the insets leave room. The bevel in every case.
    virtual void drawColor(RE_Render *r, int x, int y, int width, int height,
                           const UT_Color &color);

    void setShowColor(bool on) { myShowColor = on; }
    bool getShowColor() const { return myShowColor; }
    int getHorizontalInset() const { return myHorizontalInset; }
    int getVerticalInset() const { return myVerticalInset; }

protected:
    LO_ColorSwatch(LO_Attributes *attributes, int horizontalInset, int verticalInset,
                   unsigned kind);

private:
    bool myShowColor = true;
    int myHorizontalInset;
    int myVerticalInset;
};

#endif
