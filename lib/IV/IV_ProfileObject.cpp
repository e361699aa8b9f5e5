/*
 * Redraws on pointer notices and takes everything it shows afresh from the viewer state: the
 * pointer, the canvas size and source image 0. Drawing goes from image pixel to canvas pixel to
 * frame coordinates, with ToFrame doing the last step for the cross hair and graphs alike. The
 * values come from sample and the dashed lines from referenceLine, so the two must agree on the
 * scale of each bit depth. The type is offered through a single creator object, which has to be
 * registered before overlays are created with it.
 */
#include "IV_ProfileObject.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "OS_Printf.h"
#include "RE_Render.h"

#include <cstdint>
#include <cstring>

namespace {

// Owned by this file: registerType makes it, removeType deletes it, and it is null before the one
// and after the other.
IV_OverlayCreator *theCreator = nullptr;

// Graph units across the canvas. On a canvas of 800 by 600 pixels one unit is 100 pixels on both
// axes.
const float theGraphWidth = 8.0f;
const float theGraphHeight = 6.0f;

UT_Color
channelColor(int channel)
{
    switch (channel)
    {
    case 0: return UT_Color(UT_Color::RGB, 0.75f, 0, 0);
    case 1: return UT_Color(UT_Color::RGB, 0, 0.75f, 0);
    case 2: return UT_Color(UT_Color::RGB, 0, 0, 0.75f);
    default: return UT_Color(UT_Color::RGB, 0.8f, 0.8f, 0.8f);
    }
}

// Canvas pixels (float, rows from the top) in the frame coordinates the
// overlay draws in.
class ToFrame
{
public:
    // Frame coordinates run from 0 to 1 over the displayed area, not over the canvas, so canvas
    // pixels outside that area give values below 0 or above 1.
    explicit ToFrame(const IV_ViewInfo &view) : myView(view) {}
    // With the origin at 100 and a display width of 401, pixel 100 gives 0, pixel 500 gives 1 and
    // pixel 0 gives -0.25. The divisor is the width less one so that the last pixel lands exactly
    // on 1.
    float u(float x) const
    {
        const int w = myView.myDisplayWidth - 1;
        return w != 0 ? (x - float(myView.myOriginX)) / float(w) : 0.0f;
    }
    // Flips the axis as well, since canvas rows count downwards and v grows upwards: with the
    // origin at 50 and a height of 201, row 50 gives 1 and row 250 gives 0.
    float v(float y) const
    {
        const int h = myView.myDisplayHeight - 1;
        return h != 0 ? 1.0f - (y - float(myView.myOriginY)) / float(h) : 1.0f;
    }

private:
    // Kept by reference, so the view must outlive this object; draw uses it only as a local.
    const IV_ViewInfo &myView;
};

} // namespace

const MSG_Handlers<IV_ProfileObject> IV_ProfileObject::theHandlers = {
    MSG_Handlers<IV_ProfileObject>::onThenBase<&IV_ProfileObject::onMouse>(
        IV_Notify::getTable(), IV_Notify::MOUSE_POSITION),
};

IV_ProfileObject::IV_ProfileObject(IV_State *state) : IV_OverlayObject(state) {}

IV_ProfileObject::~IV_ProfileObject() = default;

MSG_Message *
IV_ProfileObject::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_OverlayObject::handleMessage(msg); });
}

void
IV_ProfileObject::onMouse(const IV_Notify &)
{
    // The notice itself is not read, because draw asks the state for the pointer position when it
    // runs.
    refresh(UI_REFRESH_POSTED);
}

float
IV_ProfileObject::sample(const IM_Img &image, int channel, int x, int y)
{
    const IM_Region &w = image.getWindow();
    // The last column and top row are inclusive. Callers count channels from 0, as only the upper
    // end is tested here.
    if (x < w.getX() || x > w.getLastX() || y < w.getY() || y > w.getTopY() ||
        channel >= image.getChannels())
        return 0.0f;
    const auto *p = static_cast<const unsigned char *>(image.getPixelAddr(x, y));
    if (!p)
        return 0.0f;
    switch (image.getBitDepth())
    {
    case IM_BitDepth::UINT8: return float(p[channel]) / 255.0f;
    case IM_BitDepth::UINT16:
    {
        uint16_t v;
        // Copied bytewise because the address need not be aligned for the type. Channels lie side
        // by side in a pixel, so channel 2 of a 16-bit pixel starts at byte 4.
        std::memcpy(&v, p + 2 * channel, sizeof v);
        return float(v) / 65535.0f;
    }
    case IM_BitDepth::FLOAT32:
    {
        float v;
        std::memcpy(&v, p + 4 * channel, sizeof v);
        // The shift leaves room for negative samples: -0.5 is graphed at 0.5, and a float 0 stays
        // apart from the plain 0 returned outside the window.
        return v + 1.0f;
    }
    default: OSnotReached("lib/IV/IV_ProfileObject", __LINE__, "Unknown bit depth");
    }
}

float
IV_ProfileObject::referenceLine(const IM_Img &image)
{
    // Must follow the scaling in sample: a full 8-bit sample of 255 gives 1.0, while a float 1.0
    // gives 2.0.
    return image.getBitDepth() == IM_BitDepth::FLOAT32 ? 2.0f : 1.0f;
}

void
IV_ProfileObject::draw(RE_Render &r)
{
    IV_State *state = getState();
    // Nothing is drawn in a pick pass, so the graphs and cross hair offer no pick target.
    if (r.isPicking() || !state)
        return;
    const IV_ViewInfo &view = getViewer();
    // A display one pixel wide or high has no span for ToFrame to divide by.
    if (view.myDisplayWidth <= 1 || view.myDisplayHeight <= 1)
        return;
    ToFrame frame(view);
    int width = 0, height = 0;
    state->getViewerSize(width, height);
    int mx = 0, my = 0;
    state->getMousePosition(mx, my);
    // The conversion overwrites its arguments, so it works on copies; mx and my stay image pixels
    // for the window tests and samples further down.
    int wx = mx, wy = my;
    state->imageToViewer(wx, wy, false);
    // The cross hair over the whole canvas: white one pixel right and up,
    // black on the pointer.
    const float top = frame.v(0), bottom = frame.v(float(height - 1));
    const float left = frame.u(0), right = frame.u(float(width - 1));
    struct
    {
        int dx;
        UT_Color color;
    } hairs[] = {{1, UT_Color(UT_Color::RGB, 1, 1, 1)}, {0, UT_Color(UT_Color::RGB, 0, 0, 0)}};
    for (const auto &hair : hairs)
    {
        r.pushColor(hair.color);
        const float u = frame.u(float(wx + hair.dx));
        // The viewer row counts from the bottom and ToFrame wants it from the top: at height 600,
        // wy 100 gives row 499 for the black line and 498 for the white one.
        const float v = frame.v(float(height - 1 - (wy + hair.dx)));
        r.drawLine(u, bottom, u, top);
        r.drawLine(left, v, right, v);
        r.popColor();
    }
    const IM_Img *image = state->getSourceImage(0);
    // Without an image or with an empty canvas the cross hair is all that appears.
    if (!image || width <= 0 || height <= 0)
        return;
    // Graph units (0..8 rightwards, 0..6 upwards over the canvas) in frame
    // coordinates.
    auto gu = [&](float gx) { return frame.u(gx / theGraphWidth * float(width)); };
    auto gv = [&](float gy) { return frame.v(float(height) - gy / theGraphHeight * float(height)); };
    const float ref = referenceLine(*image);
    r.beginXor();
    r.pushLineStyle(3);
    // Both lines start at the corner (ref, ref): this one goes up and marks 1.0 for the column
    // graph, the next goes right and marks it for the row graph.
    r.drawLine(gu(ref), gv(ref), gu(ref), gv(theGraphHeight));
    r.drawLine(gu(ref), gv(ref), gu(theGraphWidth), gv(ref));
    r.popLineStyle();
    r.endXor();

    const IM_Region &data = image->getWindow();
    const int channels = image->getChannels();
    // Column profile: the values down the pointer's column, once in black,
    // then in colour a pixel to the right.
    if (mx >= data.getX() && mx <= data.getLastX())
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 0; c < channels; ++c)
            {
                // The passes are the outer loop, so the black lines of all channels are down
                // before the first coloured one and cannot cover it.
                r.pushColor(pass ? channelColor(c) : UT_Color(UT_Color::RGB, 0, 0, 0));
                float lastU = 0, lastV = 0;
                for (int j = 0; j < height; ++j)
                {
                    int ix = wx, iy = height - 1 - j;
                    state->viewerToImage(ix, iy, false);
                    // The column is the pointer's own mx; only the row comes from the conversion.
                    // Rows outside the data window give 0, which keeps the line unbroken along the
                    // canvas.
                    const float value = sample(*image, c, mx, iy);
                    // On a canvas 800 wide a value of 1.0 lands at pixel 100 in the black pass and
                    // 101 in the coloured one.
                    const float u = frame.u(value / theGraphWidth * float(width) + float(pass));
                    const float v = gv(float(j) * theGraphHeight / float(height));
                    // The first point only sets the start of the first segment.
                    if (j > 0)
                        r.drawLine(lastU, lastV, u, v);
                    lastU = u;
                    lastV = v;
                }
                r.popColor();
            }
    // Row profile: the values along the pointer's row, once in black, then
    // in colour a pixel lower.
    if (my >= data.getY() && my <= data.getTopY())
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 0; c < channels; ++c)
            {
                r.pushColor(pass ? channelColor(c) : UT_Color(UT_Color::RGB, 0, 0, 0));
                float lastU = 0, lastV = 0;
                for (int i = 0; i < width; ++i)
                {
                    int ix = i, iy = wy;
                    state->viewerToImage(ix, iy, false);
                    const float value = sample(*image, c, ix, my);
                    // Goes through graph units and back, which comes to canvas pixel i: 400 of 800
                    // becomes 4.0 units and then 400 again.
                    const float u = gu(float(i) * theGraphWidth / float(width));
                    // Subtracted from the height because canvas rows count downwards. At height
                    // 600 a value of 1.0 lies on row 500, and on 501 in the coloured pass.
                    const float v = frame.v(float(height) -
                                            value / theGraphHeight * float(height) + float(pass));
                    if (i > 0)
                        r.drawLine(lastU, lastV, u, v);
                    lastU = u;
                    lastV = v;
                }
                r.popColor();
            }
}

bool
IV_ProfileObject::registerType()
{
    // Repeated calls keep the first creator.
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Display Image Profile", "image_profile", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_ProfileObject::getCreator()
{
    return theCreator;
}

void
IV_ProfileObject::removeType()
{
    // Deleting null does nothing, so this may be called without a registration; clearing the
    // pointer lets registerType make a new creator later.
    delete theCreator;
    theCreator = nullptr;
}

IV_Overlay *
IV_ProfileObject::create(UI_Object *, IV_State *state, const char *name)
{
    // The new object is handed straight on and no pointer to it is kept here. The creator is
    // passed as it stands, so registerType has to come first for it to be non-null.
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_ProfileObject(state),
                                        false);
}
