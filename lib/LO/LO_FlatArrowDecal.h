/*
 * Declares an arrow look whose direction can be changed after construction.
 */
#ifndef LO_FlatArrowDecal_h
#define LO_FlatArrowDecal_h

#include "LO_Look.h"

// A filled triangle pointing up (0), down (1), left (2) or right (3).
class LO_FlatArrowDecal : public LO_Look
{
public:
    LO_FlatArrowDecal(int direction, LO_Attributes *attributes, unsigned kind);
    ~LO_FlatArrowDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // Stores the number without redrawing; the next draw uses it. Values other than 0, 1 and 2
    // draw as right.
    void setDirection(int direction) { myDirection = direction; }
    int getDirection() const { return myDirection; }

private:
    int myDirection;
};

#endif
