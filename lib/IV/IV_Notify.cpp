/*
 * Defines the notice a viewer state sends to its listeners and the table that ties its type codes
 * to keywords. The table works both ways: getTypeKeyword finds the name for a code, and reading
 * text finds the row by keyword and calls its maker with the code. A new type therefore needs a
 * code in the header, and a row here if it is to have a text form.
 */
#include "IV_Notify.h"

#include "MSG_MessageFactory.h"

namespace {

const char *const theTypeName = "iv_notify";

// One maker serves all readable rows, as the code alone tells the types apart. The caller gets a
// new message whose value is still -1.
MSG_Message *
makeNotify(int code)
{
    return new IV_Notify(code);
}

// In the table's own order: play_mode follows play_by although its code is
// the lowest of the flipbook's. The rows without a maker are written but
// never read.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"source_changed", IV_Notify::SOURCE_CHANGED, makeNotify},
    {"converter_changed", IV_Notify::CONVERTER_CHANGED, makeNotify},
    {"new_source", IV_Notify::NEW_SOURCE, nullptr},
    {"new_converter", IV_Notify::NEW_CONVERTER, nullptr},
    {"current_buffer", IV_Notify::CURRENT_BUFFER, makeNotify},
    {"image_generator", IV_Notify::IMAGE_GENERATOR, makeNotify},
    {"source_image", IV_Notify::SOURCE_IMAGE, makeNotify},
    {"converted_image", IV_Notify::CONVERTED_IMAGE, makeNotify},
    {"error_changed", IV_Notify::ERROR_CHANGED, makeNotify},
    {"view_channel", IV_Notify::VIEW_CHANNEL, makeNotify},
    {"region_of_interest", IV_Notify::REGION_OF_INTEREST, makeNotify},
    {"buffer_name", IV_Notify::BUFFER_NAME, makeNotify},
    {"image_pan", IV_Notify::IMAGE_PAN, makeNotify},
    {"viewer_size", IV_Notify::VIEWER_SIZE, makeNotify},
    {"zoom_factor", IV_Notify::ZOOM_FACTOR, makeNotify},
    {"scale_factor", IV_Notify::SCALE_FACTOR, makeNotify},
    {"pixel_ratio_mode", IV_Notify::PIXEL_RATIO_MODE, makeNotify},
    {"wipe_value", IV_Notify::WIPE_VALUE, makeNotify},
    {"wipe_type", IV_Notify::WIPE_TYPE, makeNotify},
    {"wipe_region", IV_Notify::WIPE_REGION, makeNotify},
    {"current_time", IV_Notify::CURRENT_TIME, makeNotify},
    {"mouse_position", IV_Notify::MOUSE_POSITION, makeNotify},
    {"overlay_handle_size", IV_Notify::OVERLAY_HANDLE_SIZE, nullptr},
    {"play_behavior", IV_Notify::PLAY_BEHAVIOR, makeNotify},
    {"play_range", IV_Notify::PLAY_RANGE, makeNotify},
    {"play_by", IV_Notify::PLAY_BY, makeNotify},
    {"play_mode", IV_Notify::PLAY_MODE, makeNotify},
    {"play_skip", IV_Notify::PLAY_SKIP, makeNotify},
    {"play_fps", IV_Notify::PLAY_FPS, makeNotify},
    {"real_fps", IV_Notify::REAL_FPS, makeNotify},
    {"time_mode", IV_Notify::TIME_MODE, makeNotify},
    {"magni_zoom_on", IV_Notify::MAGNI_ZOOM_ON, makeNotify},
    {"fullscreen_on", IV_Notify::FULLSCREEN_ON, makeNotify},
};

} // namespace

// Every code is a real type: no code marks a notice that was never set.
const MSG_SubTypeTable IV_Notify::theTable(theTypeName, "IV Notify", -1, theTypes);

// The value starts at -1, for no particular buffer; a notice about one buffer needs setValue
// afterwards.
IV_Notify::IV_Notify(int type)
{
    setSubType(theTable, type);
}

IV_Notify::IV_Notify(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

IV_Notify::~IV_Notify() = default;

const char *
IV_Notify::getTypeKeyword() const
{
    // Code 14 gives "zoom_factor"; EXTRA_VALUE (33) and CACHE_CHANGED (34) have no row and so no
    // keyword.
    return theTable.getName(getType());
}
