#include "CE_WorkArea.h"

#include "CE_CurvesFeel.h"
#include "CE_FitButton.h"
#include "CE_ScrollAxis.h"
#include "CE_State.h"
#include "RE_DblBfrWindow.h"
#include "UI_Value.h"

#include <algorithm>

namespace
{

// The smallest graph that still shows a curve with a few labels on each
// axis: the editor asks at least this much room of any split.
constexpr int theMinimumGraph = 120;

} // namespace

CE_WorkArea::CE_WorkArea(bool ownWindow, COPUI_Environment *environment, CE_State *state)
    : UI_Container(nullptr, nullptr, 0, 0),
      myValueAxis(nullptr),
      myTimeAxis(nullptr),
      myCanvas(new CE_CurvesFeel(environment, state)),
      myFitButton(nullptr),
      myOwnWindow(ownWindow)
{
    CE_Viewport *viewport = state ? &state->getViewport() : nullptr;
    myValueAxis = new CE_ScrollAxis(true, viewport);
    myTimeAxis = new CE_ScrollAxis(false, viewport);
    myFitButton = new CE_FitButton(state);
    addChild(myCanvas);
    addChild(myValueAxis);
    addChild(myTimeAxis);
    addChild(myFitButton);
}

CE_WorkArea::~CE_WorkArea() = default;

void
CE_WorkArea::layout()
{
    if (isLayoutValid())
        return;
    const bool previous = beginLayout();
    const int W = getRequestedWidth(), H = getRequestedHeight();
    int w1, h1, w2, h2;
    myValueAxis->getNaturalSize(w1, h1);
    myTimeAxis->getNaturalSize(w2, h2);
    myValueAxis->setGeometry(0, 0, w1, std::max(0, H - h2));
    myTimeAxis->setGeometry(w1, H - h2, std::max(0, W - w1), h2);
    myFitButton->setGeometry(0, H - h2, w1, h2);
    myCanvas->setGeometry(w1, 0, std::max(0, W - w1), std::max(0, H - h2));
    for (int i = 0; i < getNumChildren(); ++i)
        if (UI_Feel *child = getChild(i))
            if (child->isOpen() || child == myCanvas)
                child->layout();
    endLayout(previous);
}

void
CE_WorkArea::draw(RE_Render &r)
{
    // The value axis widens or narrows with its labels (a fit or a pan to
    // large values): the work area is laid out again first.
    int w = 0, h = 0;
    myValueAxis->getNaturalSize(w, h);
    if (w != myValueAxis->getRequestedWidth() && isLayoutValid())
    {
        setLayoutValid(false);
        layout();
    }
    UI_Container::draw(r);
}

void
CE_WorkArea::getNaturalSize(int &width, int &height)
{
    int cw, ch, aw, ah;
    myCanvas->getNaturalSize(cw, ch);
    myValueAxis->getNaturalSize(aw, ah);
    width = std::max({cw, aw, theMinimumGraph}) + aw;
    height = std::max({ch, ah, theMinimumGraph}) + ah;
}

void
CE_WorkArea::createWindow()
{
    if (!myOwnWindow || getOwnWindow())
        return;
    RE_Window *parentWindow = getWindow();
    if (!parentWindow)
        return;
    setWindow(new RE_DblBfrWindow(getAddress(), parentWindow));
}

void
CE_WorkArea::fitCurves()
{
    UI_Value empty;
    myFitButton->setValueAndNotify(empty, nullptr, 1);
}
