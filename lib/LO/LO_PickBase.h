#ifndef LO_PickBase_h
#define LO_PickBase_h

#include "LO_Look.h"

// The base of the rubber-band looks: a figure (a rectangle, a line) drawn
// in exclusive-or, so that drawing it a second time erases it. The look
// remembers whether a figure is on the screen and the state it was drawn
// in.
class LO_PickBase : public LO_Look
{
public:
    LO_PickBase(LO_Attributes *attributes, unsigned kind);
    ~LO_PickBase() override;

    // Forgets the drawn figure without erasing it.
    virtual void resetPick();
    // Draws the stored figure again (erasing it) and forgets it.
    virtual void erasePick(RE_Render *r) = 0;
    // Draws the figure displaced by (dx, dy).
    virtual void movePick(RE_Render *r, int dx, int dy, void *data) = 0;

    bool isDrawn() const { return myDrawn; }

protected:
    void setDrawn(bool drawn)
    {
        myDrawn = drawn;
        if (drawn)
            myDrawnStyle = getState();
    }
    unsigned char getDrawnStyle() const { return myDrawnStyle; }

private:
    unsigned char myDrawnStyle = 0;
    bool myDrawn = false;
};

#endif
