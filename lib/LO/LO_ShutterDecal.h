#ifndef LO_ShutterDecal_h
#define LO_ShutterDecal_h

#include "LO_Look.h"

// The open-close arrows of a shutter bar with a dotted line between them;
// direction 0 and 1 run down the bar, 2 and 3 across it.
class LO_ShutterDecal : public LO_Look
{
public:
    LO_ShutterDecal(int direction, LO_Attributes *attributes, unsigned kind);
    ~LO_ShutterDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    int getDirection() const { return myDirection; }

private:
    int myDirection;
};

#endif
