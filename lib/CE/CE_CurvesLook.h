#ifndef CE_CurvesLook_h
#define CE_CurvesLook_h

#include "LO_Look.h"

class CE_State;
class COPUI_Environment;

// The curve canvas's background and grid: the background colour, then a
// line at every tick of the viewport's time and value steps in the
// foreground colour. A step below 0.00001 leaves only the background.
class CE_CurvesLook : public LO_Look
{
public:
    CE_CurvesLook(COPUI_Environment *environment, CE_State *state);
    ~CE_CurvesLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // The canvas clears it when the state goes first.
    void setState(CE_State *state) { myState = state; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

private:
    COPUI_Environment *myEnvironment;
    CE_State *myState;
};

#endif
