#ifndef CE_TimeScooterLook_h
#define CE_TimeScooterLook_h

#include "LO_Look.h"

class CE_Viewport;
class COPUI_Environment;

// The vertical line of the curve editor's current frame, in the time
// scooter's foreground colour: at the project's current frame, or at the
// drag time while the scooter is dragged. Nothing without a project.
class CE_TimeScooterLook : public LO_Look
{
public:
    CE_TimeScooterLook(COPUI_Environment *environment, CE_Viewport *viewport);
    ~CE_TimeScooterLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setDragging(bool on) { myDragging = on; }
    bool isDragging() const { return myDragging; }
    void setDragTime(float time) { myDragTime = time; }
    float getDragTime() const { return myDragTime; }

private:
    CE_Viewport *myViewport;
    COPUI_Environment *myEnvironment;
    bool myDragging = false;
    float myDragTime = 0.0f;
};

#endif
