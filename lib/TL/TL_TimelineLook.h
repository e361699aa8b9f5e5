#ifndef TL_TimelineLook_h
#define TL_TimelineLook_h

#include "LO_Look.h"

class COPUI_Environment;
class TL_State;
class UT_UserTime;

// The look of the timeline's background and of its ruler: the column grid
// at the label spacing, the marked column in the time scooter's colour
// and, on the ruler, the frame numbers in the project's time display.
// Nothing at all is drawn while the environment has no project.
//
// draw takes as data a pointer to the marked frame (an int), or null for
// none.
class TL_TimelineLook : public LO_Look
{
public:
    TL_TimelineLook(COPUI_Environment *environment, TL_State *state, bool labelled);
    ~TL_TimelineLook() override;

    // Six widest digits and a blank, the font's height, and the borders.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    bool isLabelled() const { return myLabelled; }
    // The state drawn from; the canvas clears it when the state goes.
    void setState(TL_State *state) { myState = state; }
    void setEnvironment(COPUI_Environment *environment) { myEnvironment = environment; }

    // The label step and the pixel spacing for the visible columns: first
    // visible column a, e columns wide, w pixels, label width, pitch P;
    // the step is at least one column.
    static void labelSpacing(const UT_UserTime &time, int a, int e, int w, int labelWidth,
                             int pitch, int d, int &step, int &spacing);

private:
    COPUI_Environment *myEnvironment;
    TL_State *myState;
    bool myLabelled;
};

#endif
