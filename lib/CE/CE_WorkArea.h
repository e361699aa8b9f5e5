#ifndef CE_WorkArea_h
#define CE_WorkArea_h

#include "UI_Container.h"

class CE_CurvesFeel;
class CE_FitButton;
class CE_ScrollAxis;
class CE_State;
class COPUI_Environment;

// The centre of every curve editor: the curve canvas with the value axis
// along its left edge, the time axis along its bottom edge and the "Fit"
// button in the corner between them, all on the one viewport of the
// editor's state. With the own-window flag it draws into a double-buffered
// window of its own.
class CE_WorkArea : public UI_Container
{
public:
    CE_WorkArea(bool ownWindow, COPUI_Environment *environment, CE_State *state);
    ~CE_WorkArea() override;

    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;
    void createWindow() override;
    // Presses the fit button.
    virtual void fitCurves();

    CE_CurvesFeel *getCanvas() const { return myCanvas; }
    CE_ScrollAxis *getValueAxis() const { return myValueAxis; }
    CE_ScrollAxis *getTimeAxis() const { return myTimeAxis; }
    CE_FitButton *getFitButton() const { return myFitButton; }

private:
    CE_ScrollAxis *myValueAxis;
    CE_ScrollAxis *myTimeAxis;
    CE_CurvesFeel *myCanvas;
    CE_FitButton *myFitButton;
    bool myOwnWindow;
};

#endif
