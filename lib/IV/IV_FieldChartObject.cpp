/*
 * Draws a chart of nested format frames, a centre cross and numbered ticks over the viewed image.
 * draw() works in coordinates centred on the frame, with the frame's width as the unit on both
 * axes, and the Chart helper turns them into frame coordinates through the aspect from
 * frameAspect(). registerType() has to run before create(), which passes the creator on to the
 * overlay it makes.
 */
#include "IV_FieldChartObject.h"

#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_State.h"
#include "IV_VideoSafeObject.h"
#include "IV_ViewInfo.h"
#include "RE_Font.h"
#include "RE_Render.h"

#include <string>

namespace {

IV_OverlayCreator *theCreator = nullptr;

struct Format
{
    const char *label;
    // Share of the frame's width that the format takes.
    float width;
    // Height over width of the format.
    float ratio;
    // Place of the label on the right half of the line: 1 is farthest out, smaller values lie
    // nearer the centre. Different values keep the labels of neighbouring lines apart.
    float labelAt;
};

const Format theFormats[] = {
    {"Camera", 1.0f, 0.72866523f, 1.0f},        {"Projector", 0.95486104f, 0.72866523f, 0.75f},
    {"1.66", 0.95486104f, 0.6002401f, 1.0f},    {"16x9", 0.95486104f, 0.5625f, 0.75f},
    {"1.85", 0.95486104f, 0.5405405f, 0.5f},    {"2.35", 0.95486104f, 0.42553192f, 0.25f},
};

// These follow from the table and must change with it: half of 0.72866523 here, then half the
// Projector's height (0.95486104 * 0.72866523 / 2) and half its width.
const float theCameraHalf = 0.36433262f;
const float theProjectorHalf = 0.347887f;
const float theProjectorSide = 0.47743052f;
const float theScaleStep = 0.72866523f;

// Chart coordinates to frame coordinates.
class Chart
{
public:
    // k is the frame's width over its height. With k = 16/9, the 16x9 line at y = 0.26855 lands at
    // 0.5 + 0.4774 = 0.9774 of the frame's height.
    Chart(RE_Render &r, float k) : myR(r), myK(k) {}
    void line(float x1, float y1, float x2, float y2)
    {
        myR.drawLine(0.5f + x1, 0.5f + myK * y1, 0.5f + x2, 0.5f + myK * y2);
    }
    void text(int alignment, float x, float y, float w, float h, const char *label)
    {
        IV_OverlayObject::drawFrameText(myR, alignment, 0.5f + x, 0.5f + myK * y, w, myK * h,
                                        label);
    }

private:
    RE_Render &myR;
    float myK;
};

} // namespace

IV_FieldChartObject::IV_FieldChartObject(IV_State *state) : IV_OverlayObject(state) {}

IV_FieldChartObject::~IV_FieldChartObject() = default;

float
IV_FieldChartObject::frameAspect() const
{
    float k = getViewer().getAspect();
    const IV_State *state = getState();
    if (state && state->getPixelRatioMode() == IV_State::RATIO_OFF)
    {
        IM_ImgDesc desc;
        IS_ImgGenerator *generator = state->getImageGenerator(state->getCurrentBuffer());
        // Without a generator or a description the viewer's aspect stands alone. Otherwise an
        // aspect of 1.5 with a pixel aspect of 2 gives 3.
        if (generator && generator->getImageDesc(desc, state->getCurrentTime()))
            k *= desc.getPixelAspect();
    }
    return k;
}

void
IV_FieldChartObject::draw(RE_Render &r)
{
    // The chart adds nothing to a picking pass, so it can't be picked.
    if (r.isPicking())
        return;
    const IV_ViewInfo &view = getViewer();
    if (view.myDisplayWidthF <= 0 || view.myDisplayHeightF <= 0)
        return;
    const float k = frameAspect();
    if (k <= 0)
        return;
    // One display pixel in chart units. py is divided by k because Chart multiplies y by k again:
    // at 1000 by 500 with k = 2 both are 0.001, and 20 * py comes out as 20 pixels.
    const float px = 1.0f / view.myDisplayWidthF, py = 1.0f / view.myDisplayHeightF / k;
    RE_Font *font = IV_VideoSafeObject::overlayFont();
    if (font)
        r.setFont(font);
    r.pushColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    Chart chart(r, k);
    for (const Format &format : theFormats)
    {
        const float e = format.width / 2, h = e * format.ratio;
        const int textWidth = font ? font->getStringWidth(format.label) : 0;
        const float rr = px * float(textWidth + 6);
        // At 1000 pixels wide, a 44-pixel "Camera" label gives rr = 0.05 and f = 0.5 - 0.05 - 0.05
        // = 0.4, so the line is broken from 0.375 to 0.425.
        const float f = (e - rr - 50 * px) * format.labelAt;
        for (float y : {h, -h})
        {
            chart.line(-e, y, -30 * px, y);
            chart.line(30 * px, y, f - rr / 2, y);
            chart.line(f + rr / 2, y, e, y);
            // The text box is one unit high and starts half a unit below y, which centres it on
            // the line.
            chart.text(1, f - rr / 2, y - 0.5f, rr, 1.0f, format.label);
        }
    }
    for (float x : {0.5f, -0.5f})
        chart.line(x, -theCameraHalf, x, theCameraHalf);
    for (float x : {theProjectorSide, -theProjectorSide})
        chart.line(x, -theProjectorHalf, x, theProjectorHalf);
    r.pushLineWidth(2);
    chart.line(0, -theCameraHalf, 0, theCameraHalf);
    chart.line(-0.5f, 0, 0.5f, 0);
    r.popLineWidth();
    const float step = 1.0f / 24.0f;
    for (int i = 1; i <= 11; ++i)
    {
        // Tick 1 is labelled 2 and tick 11 is labelled 12, on all four arms.
        const std::string label = std::to_string(i + 1);
        const float x = float(i) * step;
        for (float s : {x, -x})
            chart.line(s, -20 * py, s, 20 * py);
        chart.text(6, x + 3 * px, 20 * py, step, 20 * py, label.c_str());
        chart.text(8, -x - step - 3 * px, 20 * py, step, 20 * py, label.c_str());
        // Vertical ticks shrink by the Camera ratio, so the eleventh, at about 0.334, stays inside
        // the Camera frame's half height of 0.364.
        const float y = float(i) * theScaleStep * step;
        for (float s : {y, -y})
            chart.line(-20 * px, s, 20 * px, s);
        chart.text(5, 0, y - step, 20 * px, 3 * py + step, label.c_str());
        chart.text(8, 0, -y - 3 * py, 20 * px, step, label.c_str());
    }
    r.popColor();
}

bool
IV_FieldChartObject::registerType()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Display Field Chart", "field_chart", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_FieldChartObject::getCreator()
{
    return theCreator;
}

void
IV_FieldChartObject::removeType()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_Overlay *
IV_FieldChartObject::create(UI_Object *, IV_State *state, const char *name)
{
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_FieldChartObject(state),
                                        false);
}
