#ifndef LO_MemoryDisplay_h
#define LO_MemoryDisplay_h

#include "LO_Look.h"

// The bar of the memory meter, from five figures in megabytes: the whole
// bar is the total, the free memory shows at its right end, this
// program's at its left end, what lies between is used by other programs,
// and a line marks the physical memory.
class LO_MemoryDisplay : public LO_Look
{
public:
    LO_MemoryDisplay(LO_Attributes *attributes, unsigned kind);
    ~LO_MemoryDisplay() override;

    void setFigures(double total, double free, double own, double other, double physical);
    double getTotal() const { return myTotal; }
    double getFree() const { return myFree; }
    double getOwn() const { return myOwn; }
    double getOther() const { return myOther; }
    double getPhysical() const { return myPhysical; }

    void getNaturalSize(int &width, int &height) override;
    // A total of 0 or less shows the background and the bevel only.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

private:
    double myTotal = 0;
    double myFree = 0;
    double myOwn = 0;
    double myOther = 0;
    double myPhysical = 0;
};

#endif
