/*
 * Turns the name carried by a value action into a numeric code, finds the table row that serves
 * that code for that kind of action, and runs the row on its owner. The steps go in that order:
 * codeOf() reads the name, findRow() picks a row by code and action class, and run() calls the
 * row's member and reduces its outcome to taken or not taken. The only state is constant tables,
 * and the one name table also serves as the family's identity when rows are matched.
 */
#include "UI_ValueName.h"

#include "UI_ActionSetValue.h"

#include <strings.h>

namespace {

// The spelling, not the position, decides the code: code 51 is not used, so thumbnail_display sits
// at index 51 but has code 52. The segment kinds are listed under bare words, so "ease" gives
// SEGMENT_EASE (78). A new code needs an entry here before codeOf() can return it.
const MSG_SubTypeTable::Entry theNames[] = {
    {"current_image_buffer", UI_ValueName::CURRENT_IMAGE_BUFFER, nullptr},
    {"view_channel", UI_ValueName::VIEW_CHANNEL, nullptr},
    {"view_channel_a", UI_ValueName::VIEW_CHANNEL_A, nullptr},
    {"view_channel_b", UI_ValueName::VIEW_CHANNEL_B, nullptr},
    {"view_channel_c", UI_ValueName::VIEW_CHANNEL_C, nullptr},
    {"roi", UI_ValueName::ROI, nullptr},
    {"image_pan", UI_ValueName::IMAGE_PAN, nullptr},
    {"zoom_factor", UI_ValueName::ZOOM_FACTOR, nullptr},
    {"scale_factor", UI_ValueName::SCALE_FACTOR, nullptr},
    {"pixel_ratio_mode", UI_ValueName::PIXEL_RATIO_MODE, nullptr},
    {"wipe_value", UI_ValueName::WIPE_VALUE, nullptr},
    {"wipe_type", UI_ValueName::WIPE_TYPE, nullptr},
    {"wipe_region", UI_ValueName::WIPE_REGION, nullptr},
    {"handle_size", UI_ValueName::HANDLE_SIZE, nullptr},
    {"flipbook_mode", UI_ValueName::FLIPBOOK_MODE, nullptr},
    {"flipbook_behavior", UI_ValueName::FLIPBOOK_BEHAVIOR, nullptr},
    {"flipbook_range", UI_ValueName::FLIPBOOK_RANGE, nullptr},
    {"flipbook_by", UI_ValueName::FLIPBOOK_BY, nullptr},
    {"flipbook_fps", UI_ValueName::FLIPBOOK_FPS, nullptr},
    {"view_offset", UI_ValueName::VIEW_OFFSET, nullptr},
    {"view_offset_x", UI_ValueName::VIEW_OFFSET_X, nullptr},
    {"view_offset_y", UI_ValueName::VIEW_OFFSET_Y, nullptr},
    {"view_scale_x", UI_ValueName::VIEW_SCALE_X, nullptr},
    {"viewport", UI_ValueName::VIEWPORT, nullptr},
    {"assigned_nodes", UI_ValueName::ASSIGNED_NODES, nullptr},
    {"assigned_node", UI_ValueName::ASSIGNED_NODE, nullptr},
    {"underlay_color_index", UI_ValueName::UNDERLAY_COLOR_INDEX, nullptr},
    {"view_scale", UI_ValueName::VIEW_SCALE, nullptr},
    {"view_scale_y", UI_ValueName::VIEW_SCALE_Y, nullptr},
    {"network", UI_ValueName::NETWORK, nullptr},
    {"update_fgnd", UI_ValueName::UPDATE_FGND, nullptr},
    {"update_bkgd", UI_ValueName::UPDATE_BKGD, nullptr},
    {"colorpicker_current", UI_ValueName::COLORPICKER_CURRENT, nullptr},
    {"colorpicker_action", UI_ValueName::COLORPICKER_ACTION, nullptr},
    {"conversion_plugin", UI_ValueName::CONVERSION_PLUGIN, nullptr},
    {"reference_conversion_plugin", UI_ValueName::REFERENCE_CONVERSION_PLUGIN, nullptr},
    {"auto_update_mode", UI_ValueName::AUTO_UPDATE_MODE, nullptr},
    {"auto_update_mode_a", UI_ValueName::AUTO_UPDATE_MODE_A, nullptr},
    {"auto_update_mode_b", UI_ValueName::AUTO_UPDATE_MODE_B, nullptr},
    {"auto_update_mode_c", UI_ValueName::AUTO_UPDATE_MODE_C, nullptr},
    {"buffer", UI_ValueName::BUFFER, nullptr},
    {"buffer_a", UI_ValueName::BUFFER_A, nullptr},
    {"buffer_b", UI_ValueName::BUFFER_B, nullptr},
    {"buffer_c", UI_ValueName::BUFFER_C, nullptr},
    {"viewer_source", UI_ValueName::VIEWER_SOURCE, nullptr},
    {"viewer_source_a", UI_ValueName::VIEWER_SOURCE_A, nullptr},
    {"viewer_source_b", UI_ValueName::VIEWER_SOURCE_B, nullptr},
    {"viewer_source_c", UI_ValueName::VIEWER_SOURCE_C, nullptr},
    {"overlay", UI_ValueName::OVERLAY, nullptr},
    {"colorpicker_colorspace", UI_ValueName::COLORPICKER_COLORSPACE, nullptr},
    {"colordisplay_colorspace", UI_ValueName::COLORDISPLAY_COLORSPACE, nullptr},
    {"thumbnail_display", UI_ValueName::THUMBNAIL_DISPLAY, nullptr},
    {"frame_num_display", UI_ValueName::FRAME_NUM_DISPLAY, nullptr},
    {"follow_selection_mode", UI_ValueName::FOLLOW_SELECTION_MODE, nullptr},
    {"auto_key_mode", UI_ValueName::AUTO_KEY_MODE, nullptr},
    {"auto_key_mode_a", UI_ValueName::AUTO_KEY_MODE_A, nullptr},
    {"auto_key_mode_b", UI_ValueName::AUTO_KEY_MODE_B, nullptr},
    {"auto_key_mode_c", UI_ValueName::AUTO_KEY_MODE_C, nullptr},
    {"node_pass_thru", UI_ValueName::NODE_PASS_THRU, nullptr},
    {"underlay_color_autoincrement", UI_ValueName::UNDERLAY_COLOR_AUTOINCREMENT, nullptr},
    {"show_states", UI_ValueName::SHOW_STATES, nullptr},
    {"show_clones", UI_ValueName::SHOW_CLONES, nullptr},
    {"show_expressions", UI_ValueName::SHOW_EXPRESSIONS, nullptr},
    {"show_channels", UI_ValueName::SHOW_CHANNELS, nullptr},
    {"use_roi", UI_ValueName::USE_ROI, nullptr},
    {"edit_roi", UI_ValueName::EDIT_ROI, nullptr},
    {"magni_zoom_on", UI_ValueName::MAGNI_ZOOM_ON, nullptr},
    {"fullscreen_on", UI_ValueName::FULLSCREEN_ON, nullptr},
    {"node_overlays", UI_ValueName::NODE_OVERLAYS, nullptr},
    {"active", UI_ValueName::ACTIVE, nullptr},
    {"visible", UI_ValueName::VISIBLE, nullptr},
    {"locked", UI_ValueName::LOCKED, nullptr},
    {"scaled_as_float_mode", UI_ValueName::SCALED_AS_FLOAT_MODE, nullptr},
    {"icon_display", UI_ValueName::ICON_DISPLAY, nullptr},
    {"none_display", UI_ValueName::NONE_DISPLAY, nullptr},
    {"constant", UI_ValueName::SEGMENT_CONSTANT, nullptr},
    {"linear", UI_ValueName::SEGMENT_LINEAR, nullptr},
    {"ease", UI_ValueName::SEGMENT_EASE, nullptr},
    {"easein", UI_ValueName::SEGMENT_EASEIN, nullptr},
    {"easeout", UI_ValueName::SEGMENT_EASEOUT, nullptr},
    {"cubic", UI_ValueName::SEGMENT_CUBIC, nullptr},
    {"bezier", UI_ValueName::SEGMENT_BEZIER, nullptr},
    {"quintic", UI_ValueName::SEGMENT_QUINTIC, nullptr},
    {"expression", UI_ValueName::SEGMENT_EXPRESSION, nullptr},
    {"nodeview", UI_ValueName::NODEVIEW, nullptr},
    {"curveview", UI_ValueName::CURVEVIEW, nullptr},
    {"imageviewer", UI_ValueName::IMAGEVIEWER, nullptr},
};

// The names read in any case, by every holder of the name: the overlay
// line layouts have written so; the zoom, the wipe toggle and the time
// line's and node panel's toggles, which some holder of each has always
// read so.
const int theAnyCase[] = {UI_ValueName::OVERLAY,           UI_ValueName::ZOOM_FACTOR,
                          UI_ValueName::WIPE_VALUE,        UI_ValueName::THUMBNAIL_DISPLAY,
                          UI_ValueName::FRAME_NUM_DISPLAY, UI_ValueName::ACTIVE,
                          UI_ValueName::VISIBLE,           UI_ValueName::LOCKED,
                          UI_ValueName::SCALED_AS_FLOAT_MODE};

// Rows are matched by this object's address as well as by code, so there must be just one table
// for the family. NO_NAME (-1) lies outside the codes listed above.
const MSG_SubTypeTable theTable("value_name", "Value Name", UI_ValueName::NO_NAME, theNames);

} // namespace

// Rows meant for findRow() have to be built on this very reference; a row built on another table
// does not match, even with an equal code.
const MSG_SubTypeTable &
UI_ValueName::getTable()
{
    return theTable;
}

// Tries the exact spelling first and falls back to the short any-case list. "Overlay" misses the
// exact lookup but matches "overlay" in the second pass and gives 48, while "ROI" gives NO_NAME
// because ROI is not on that list.
int
UI_ValueName::codeOf(const char *name)
{
    int code = NO_NAME;
    if (theTable.findCode(name, code))
        return code;
    // strcasecmp needs a real string, so a null name ends here as NO_NAME.
    if (!name)
        return NO_NAME;
    // The list holds codes and the spelling comes from the table, so a code added to theAnyCase
    // must have its entry in theNames too.
    for (int any : theAnyCase)
        if (strcasecmp(name, theTable.getName(any)) == 0)
            return any;
    return NO_NAME;
}

// One name may have several rows, for instance a set row and a toggle row for the same code. A
// toggle action then passes over the set row and gets the toggle row, whichever comes first. The
// result points into the rows, so they must outlive it; holders that keep the pointer rely on
// this.
const MSG_Handlers<void>::Row *
UI_ValueName::findRow(const MSG_Handlers<void> &rows, int code, const MSG_Message &action)
{
    // An unknown name stops here, so it can never match a row by sharing the value -1.
    if (code == NO_NAME)
        return nullptr;
    for (int i = 0; i < rows.getNumRows(); ++i)
    {
        const MSG_Handlers<void>::Row &row = rows.getRow(i);
        // Both tests are needed: the first checks family and code, the second that the member
        // takes this action's class. Without the second, a member could be run on an action of the
        // wrong class.
        if (row.holds(&theTable, code) && row.accepts(action))
            return &row;
    }
    return nullptr;
}

// The owner arrives as an untyped pointer, so it must be the address of the object as the class
// the rows were written for; a pointer to another base of the same object would be misread.
bool
UI_ValueName::run(const MSG_Handlers<void>::Row &row, void *owner, const MSG_Message &action)
{
    MSG_Message *reply = nullptr;
    // The rows take the action by const reference: it is not changed.
    const MSG_Handlers<void>::Outcome outcome =
        row.run(owner, const_cast<MSG_Message *>(&action), reply);
    // Callers learn only whether the action was taken, so a reply made by the row is dropped here;
    // deleting null does nothing.
    delete reply;
    // A row marked thenBase counts as not taken even when its member handled the action, so the
    // caller goes on looking for another taker.
    return outcome == MSG_Handlers<void>::HANDLED && !row.thenBase;
}
