#ifndef CE_TimeScooter_h
#define CE_TimeScooter_h

#include "UI_Feel.h"

class CE_TimeScooterLook;
class CE_Viewport;
class COPUI_Environment;

// The curve canvas's current-frame line: dragged with the left button, it
// follows the pointer and, on release, makes the nearest whole frame the
// project's current frame.
class CE_TimeScooter : public UI_Feel
{
public:
    CE_TimeScooter(COPUI_Environment *environment, CE_Viewport *viewport);
    ~CE_TimeScooter() override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;

    CE_TimeScooterLook *getScooterLook() const { return myLook; }

private:
    float timeAt(const RE_Event &event) const;

    COPUI_Environment *myEnvironment;
    CE_Viewport *myViewport;
    CE_TimeScooterLook *myLook;
};

#endif
