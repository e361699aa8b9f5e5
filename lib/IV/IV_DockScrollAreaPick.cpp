// Picks on the canvas: a colour value sampled over a box of the current
// buffer's source image, or from the pixels of the points picked.

#include "IV_DockScrollArea.h"

#include "IM_Img.h"
#include "IS_ImgGenerator.h"
#include "IV_State.h"
#include "LO_PickBox.h"
#include "RE_Event.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "UI_Color.h"

#include <algorithm>
#include <cstdlib>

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
            myPickBox[0] = event.getX();
            myPickBox[1] = event.getY();
        }
        myPickBox[2] = event.getX();
        myPickBox[3] = event.getY();
        if (usable)
        {
            color->sampleImage(*image, std::min(myPickStart[0], x), std::min(myPickStart[1], y),
                               std::max(myPickStart[0], x), std::max(myPickStart[1], y));
        }
        if (release)
            myPickBoxState = 0;
        else if (myState->getMagniZoom())
        {
            // The lens is drawn over the image, so the box goes on top of a
            // full drawing.
            myPickBoxState = 2;
            refresh(UI_REFRESH_POSTED);
        }
        else
        {
            // The box alone, in exclusive-or straight on the window: the
            // look takes its old box away first, the images stay.
            myPickBoxState = 1;
            drawPickBoxAlone();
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
        refresh(UI_REFRESH_POSTED);
    }
}

void
IV_DockScrollArea::drawPickBoxAlone()
{
    RE_Render *r = RE_Render::get();
    RE_ImageWindow *window = getImageWindow();
    if (!r || !window || !r->beginOverlay(window))
        return;
    drawPickBox(*r);
    r->end();
}

void
IV_DockScrollArea::drawPickBox(RE_Render &r)
{
    if (!myPickBoxLook)
    {
        LO_Look *look = SI_Looks::lookOf(SI_Looks::PICK_BOX);
        myPickBoxLook = dynamic_cast<LO_PickBase *>(look);
        if (!myPickBoxLook)
        {
            if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
                delete look;
            myPickBoxLook = new LO_PickBox(nullptr, LO_Look::KIND_FILL | LO_Look::KIND_BEVEL |
                                                        LO_Look::KIND_STATE_COLORS);
        }
    }
    myPickBoxLook->setState(true, false, true, true, false, true);
    const int x = std::min(myPickBox[0], myPickBox[2]), y = std::min(myPickBox[1], myPickBox[3]);
    // The look's outline takes in both corner pixels.
    myPickBoxLook->draw(&r, x, y, std::abs(myPickBox[2] - myPickBox[0]),
                        std::abs(myPickBox[3] - myPickBox[1]), nullptr);
}
