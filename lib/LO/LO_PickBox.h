#ifndef LO_PickBox_h
#define LO_PickBox_h

#include "LO_PickBase.h"

// A rubber-band rectangle: drawn while the look is selected, dotted while
// it is disabled. Drawing the same rectangle again leaves it; a new
// rectangle, or a look no longer selected, erases the old one first.
class LO_PickBox : public LO_PickBase
{
public:
    LO_PickBox(LO_Attributes *attributes, unsigned kind);
    ~LO_PickBox() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
    // Also sets the stored rectangle to -1.
    void resetPick() override;
    void erasePick(RE_Render *r) override;
    void movePick(RE_Render *r, int dx, int dy, void *data) override;

    void getRect(int &x, int &y, int &width, int &height) const
    {
        x = myX;
        y = myY;
        width = myWidth;
        height = myHeight;
    }

private:
    int myX = -1, myY = -1, myWidth = -1, myHeight = -1;
};

#endif
