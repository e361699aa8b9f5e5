/*
 * Shows the channel values and the position of the pixel under the pointer, always from buffer 0,
 * whichever buffer is current. The handlers take nothing from their notices: each one just calls
 * sample(), which asks the state afresh for the pointer, the image and its size. The tools share
 * only the creator, which start() makes and stop() deletes.
 */
#include "IV_ToolColorValues.h"

#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "IM_UtilStats.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ToolCreator.h"

namespace {

IV_ToolCreator *theCreator = nullptr;

} // namespace

bool
IV_ToolColorValues::start()
{
    if (!theCreator)
        theCreator = new IV_ToolCreator("Live Color Display", "colordisplay",
                                        &IV_ToolColorValues::create, false, true);
    return theCreator != nullptr;
}

void
IV_ToolColorValues::stop()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_ToolCreator *
IV_ToolColorValues::getCreator()
{
    return theCreator;
}

IV_Tool *
IV_ToolColorValues::create(IV_ToolCreator *creator, IV_State *state)
{
    return new IV_ToolColorValues(creator, state);
}

// The two true flags ask the base for the alpha line and the position line, which the colour
// picker goes without.
IV_ToolColorValues::IV_ToolColorValues(IV_ToolCreator *creator, IV_State *state)
    : IV_ToolColorDisplay(creator, state, true, true)
{
    buildContents();
}

IV_ToolColorValues::~IV_ToolColorValues() = default;

using IV_ToolColorValuesHandlers = MSG_Handlers<IV_ToolColorValues>;

// A pan or a zoom moves the image beneath a pointer at rest, so the pixel can change without any
// pointer notice.
const IV_ToolColorValuesHandlers IV_ToolColorValues::theHandlers = {
    IV_ToolColorValuesHandlers::on<&IV_ToolColorValues::onImagePan>(IV_Notify::getTable(),
                                                                    IV_Notify::IMAGE_PAN),
    IV_ToolColorValuesHandlers::on<&IV_ToolColorValues::onZoomFactor>(IV_Notify::getTable(),
                                                                      IV_Notify::ZOOM_FACTOR),
    IV_ToolColorValuesHandlers::on<&IV_ToolColorValues::onMousePosition>(
        IV_Notify::getTable(), IV_Notify::MOUSE_POSITION),
};

MSG_Message *
IV_ToolColorValues::handleMessage(MSG_Message *msg)
{
    // What this table does not take goes on to the display's handler, which has rows of its own.
    return theHandlers.handle(*this, msg, [&] { return IV_ToolColorDisplay::handleMessage(msg); });
}

void
IV_ToolColorValues::onImagePan(const IV_Notify &)
{
    sample();
}

void
IV_ToolColorValues::onZoomFactor(const IV_Notify &)
{
    sample();
}

void
IV_ToolColorValues::onMousePosition(const IV_Notify &)
{
    sample();
}

void
IV_ToolColorValues::sample()
{
    IV_State *state = getState();
    if (!state)
        return;
    int x = 0, y = 0;
    state->getMousePosition(x, y, true);
    IM_Img *image = state->getSourceImage(0);
    IS_ImgGenerator *generator = state->getImageGenerator(0);
    int width = 0, height = 0;
    // The size is used only after getImageSize() has succeeded; a missing image or generator, or
    // an unknown size, leads to the last call instead.
    if (image && generator && generator->getImageSize(width, height, state->getCurrentTime()))
    {
        std::vector<float> values;
        // One pixel: its values, or none when it lies outside the image.
        if (!IM_UtilStats::getAverage(*image, IM_Region(width, height), IM_Region(1, 1, x, y),
                                      values))
            values.clear();
        showPosition(values, *image, x, y);
        return;
    }
    // No values and a default description: the position is still shown.
    showPosition(std::vector<float>(), IM_ImgDesc(), x, y);
}
