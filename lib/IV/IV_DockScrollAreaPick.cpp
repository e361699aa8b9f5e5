// Picks on the canvas: a colour value sampled over a box of the current
// buffer's source image, or from the pixels of the points picked.

#include "IV_DockScrollArea.h"

#include "IM_Img.h"
#include "IS_ImgGenerator.h"
#include "IV_State.h"
#include "RE_Event.h"
#include "UI_Color.h"

#include <algorithm>

UI_Feel *
IV_DockScrollArea::pickAccepts(const MSG_Address &data, RE_Event &event)
{
    if (UI_Color::lookup(data))
        return this;
    return UI_ScrollInfinite::pickAccepts(data, event);
}

void
IV_DockScrollArea::pickNotify(const MSG_Address &data, int phase, RE_Event &event)
{
    UI_Color *color = UI_Color::lookup(data);
    if (!myState || !color)
        return;
    const bool press = phase == 3, release = phase == 1;
    int width, height;
    canvasSize(width, height);
    int x = event.getX(), y = windowToCanvasY(event.getY(), height);
    myState->viewerToImage(x, y, true);
    if (press)
    {
        myPickMode = color->getPickStyle();
        myPickOption = color->getPickMode();
    }
    int buffer = myState->getCurrentBuffer();
    IM_Img *image = myState->getSourceImage(buffer);
    bool usable = image && myState->getImageGenerator(buffer);

    if (myPickMode == 0)
    {
        if (press)
        {
            myPickStart[0] = x;
            myPickStart[1] = y;
        }
        if (usable)
        {
            color->sampleImage(*image, std::min(myPickStart[0], x), std::min(myPickStart[1], y),
                               std::max(myPickStart[0], x), std::max(myPickStart[1], y));
        }
    }
    else if (myPickMode == 1)
    {
        if (press)
        {
            myPickedPoints.clear();
            myPickSamples.clear();
        }
        auto point = std::make_pair(x, y);
        if (usable &&
            std::find(myPickedPoints.begin(), myPickedPoints.end(), point) == myPickedPoints.end())
        {
            myPickedPoints.push_back(point);
            // The pixel alone, as an average over one pixel.
            UI_Color sample;
            sample.setPickMode(0);
            sample.sampleImage(*image, x, y, x, y);
            std::vector<float> values;
            sample.getComponents(values);
            myPickSamples.push_back(values);
        }
        if (usable)
        {
            color->combineColors(myPickSamples);
        }
    }
    if (release)
    {
        myPickMode = 2;
        myPickOption = 4;
        refresh(2);
    }
}
