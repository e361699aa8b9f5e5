#ifndef LO_GrooveThumb_h
#define LO_GrooveThumb_h

#include "LO_Look.h"

// The handle of a groove slider: a frame with a line down its middle,
// twice as wide as high; a forced height replaces the height it is given.
class LO_GrooveThumb : public LO_Look
{
public:
    LO_GrooveThumb(LO_Attributes *attributes, unsigned kind);
    ~LO_GrooveThumb() override;

    // Pixels; 0 or less keeps the given height.
    void setHeight(int pixels) { myHeight = pixels; }
    int getHeight() const { return myHeight; }

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

private:
    int myHeight = 0;
};

#endif
