#ifndef LO_SplitRange_h
#define LO_SplitRange_h

#include "LO_Range.h"

// A bar filled from its left end up to its value (a float or int; any
// other value counts 0), with the end labels unless they are hidden.
class LO_SplitRange : public LO_Range
{
public:
    LO_SplitRange(LO_Attributes *attributes, unsigned kind);
    ~LO_SplitRange() override;

    void setShowLabels(bool on) { myShowLabels = on; }
    bool getShowLabels() const { return myShowLabels; }

    // The labels count even while hidden.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

private:
    bool myShowLabels = true;
};

#endif
