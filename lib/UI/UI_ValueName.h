#ifndef UI_ValueName_h
#define UI_ValueName_h

#include "MSG_Handlers.h"
#include "MSG_SubTypeTable.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"

#include <type_traits>

// The fixed names a set_value (and increment_value, decrement_value), a
// toggle_value or a select_menu may carry, as codes of their own family
// "value_name": one table for setting, stepping and toggling a value and for
// the menu choices that set one. A class that holds named
// values gives each name a row of a table of its own (MSG_Handlers::handleAs),
// so the protocol page lists every name with the classes that set it. Names
// made at run time (a plug-in converter's parameters, a viewer tool's keys
// made from its kind's name) are not in it; their holders register each
// such name in the holders they reach (UI_ValueHolders::addName).
class UI_ValueName
{
public:
    enum Name
    {
        NO_NAME = -1,
        // The viewer's state.
        CURRENT_IMAGE_BUFFER = 0,
        VIEW_CHANNEL = 1,
        // view_channel_a, _b, _c: the channel of one buffer.
        VIEW_CHANNEL_A = 2,
        VIEW_CHANNEL_B = 3,
        VIEW_CHANNEL_C = 4,
        ROI = 5,
        IMAGE_PAN = 6,
        ZOOM_FACTOR = 7,
        SCALE_FACTOR = 8,
        PIXEL_RATIO_MODE = 9,
        WIPE_VALUE = 10,
        WIPE_TYPE = 11,
        WIPE_REGION = 12,
        HANDLE_SIZE = 13,
        FLIPBOOK_MODE = 14,
        FLIPBOOK_BEHAVIOR = 15,
        FLIPBOOK_RANGE = 16,
        FLIPBOOK_BY = 17,
        FLIPBOOK_FPS = 18,
        // The time line's view.
        VIEW_OFFSET = 19,
        VIEW_OFFSET_X = 20,
        VIEW_OFFSET_Y = 21,
        VIEW_SCALE_X = 22,
        // The curve editor's view and nodes.
        VIEWPORT = 23,
        ASSIGNED_NODES = 24,
        // The node panel's node.
        ASSIGNED_NODE = 25,
        // The worksheet's underlay.
        UNDERLAY_COLOR_INDEX = 26,
        // The worksheet's view and shown group.
        VIEW_SCALE = 27,
        VIEW_SCALE_Y = 28,
        NETWORK = 29,
        // The node viewer's pending updates of the front and reference
        // buffers.
        UPDATE_FGND = 30,
        UPDATE_BKGD = 31,
        // The viewer's colour picker tool.
        COLORPICKER_CURRENT = 32,
        COLORPICKER_ACTION = 33,
        // The viewer's display conversion of the front and reference
        // buffers.
        CONVERSION_PLUGIN = 34,
        REFERENCE_CONVERSION_PLUGIN = 35,
        // The compositing viewer's buffers: the bare name and one lettered
        // name (_a, _b, _c) per buffer, in buffer order.
        AUTO_UPDATE_MODE = 36,
        AUTO_UPDATE_MODE_A = 37,
        AUTO_UPDATE_MODE_B = 38,
        AUTO_UPDATE_MODE_C = 39,
        BUFFER = 40,
        BUFFER_A = 41,
        BUFFER_B = 42,
        BUFFER_C = 43,
        VIEWER_SOURCE = 44,
        VIEWER_SOURCE_A = 45,
        VIEWER_SOURCE_B = 46,
        VIEWER_SOURCE_C = 47,
        // The viewer dock's overlays; the name is read in any case.
        OVERLAY = 48,
        // The colour type of each colour display tool, "<tool>_colorspace".
        COLORPICKER_COLORSPACE = 49,
        COLORDISPLAY_COLORSPACE = 50,
        // The booleans toggle_value toggles. The time line's.
        THUMBNAIL_DISPLAY = 52,
        FRAME_NUM_DISPLAY = 53,
        // The editors' following of the selection; the node panel's and the
        // compositing viewer's auto-key, the bare name and one lettered name
        // per buffer, in buffer order; the node panel's pass-through.
        FOLLOW_SELECTION_MODE = 54,
        AUTO_KEY_MODE = 55,
        AUTO_KEY_MODE_A = 56,
        AUTO_KEY_MODE_B = 57,
        AUTO_KEY_MODE_C = 58,
        NODE_PASS_THRU = 59,
        // The worksheet's.
        UNDERLAY_COLOR_AUTOINCREMENT = 60,
        SHOW_STATES = 61,
        SHOW_CLONES = 62,
        SHOW_EXPRESSIONS = 63,
        SHOW_CHANNELS = 64,
        // The viewer's; the compositing viewer's node overlays.
        USE_ROI = 65,
        EDIT_ROI = 66,
        MAGNI_ZOOM_ON = 67,
        FULLSCREEN_ON = 68,
        NODE_OVERLAYS = 69,
        // A parameter's flags in the node panel; read in any case.
        ACTIVE = 70,
        VISIBLE = 71,
        LOCKED = 72,
        SCALED_AS_FLOAT_MODE = 73,
        // A worksheet tile's node display: its icon, or neither thumbnail
        // nor icon (thumbnail_display is the time line's name as well).
        ICON_DISPLAY = 74,
        NONE_DISPLAY = 75,
        // The segment kinds a curve's segment menu chooses (select_menu).
        SEGMENT_CONSTANT = 76,
        SEGMENT_LINEAR = 77,
        SEGMENT_EASE = 78,
        SEGMENT_EASEIN = 79,
        SEGMENT_EASEOUT = 80,
        SEGMENT_CUBIC = 81,
        SEGMENT_BEZIER = 82,
        SEGMENT_QUINTIC = 83,
        SEGMENT_EXPRESSION = 84,
        // The views a worksheet tile's menu opens a window of (select_menu).
        NODEVIEW = 85,
        CURVEVIEW = 86,
        IMAGEVIEWER = 87,
    };

    // The family's table; no text makes a message of it.
    static const MSG_SubTypeTable &getTable();
    // The code of the action's name (a set_value, increment_value,
    // decrement_value, toggle_value or select_menu); NO_NAME for a name not in the table.
    // Names compare exactly, but for those read in any case (OVERLAY,
    // ZOOM_FACTOR, WIPE_VALUE and the time line's and a parameter's
    // toggles), as layouts, scripts and holders have read them so; a name's
    // rule is the same for every holder of it.
    static int codeOf(const char *name);
    template <class Action>
    static int codeOf(const Action &action)
    {
        return codeOf(action.getName());
    }

    // Runs the owner's row of the action's name (rows on getTable(), each
    // member taking the action's class by const reference: a set row
    // const UI_ActionSetValue &, a toggle row const UI_ActionToggleValue &,
    // a menu choice const UI_ActionSelectMenu &);
    // true when one took it. A row of the name for another action is not run.
    template <class Owner, class Action>
    static bool handle(const MSG_Handlers<Owner> &rows, Owner &owner, const Action &action)
    {
        return handleAs(rows, owner, action, codeOf(action));
    }

    // Runs the owner's row of the code for the action, whatever its name.
    template <class Owner, class Action>
    static bool handleAs(const MSG_Handlers<Owner> &rows, Owner &owner, const Action &action,
                         int code)
    {
        static_assert(std::is_base_of<MSG_Message, Action>::value, "a value action");
        const MSG_Handlers<void>::Row *row = findRow(rows, code, action);
        return row && run(*row, &owner, action);
    }

    // The first of the rows holding the code whose member takes the
    // action's class; null when none does.
    static const MSG_Handlers<void>::Row *findRow(const MSG_Handlers<void> &rows, int code,
                                                  const MSG_Message &action);
    // Runs the row's member on the action for the owner (the address of
    // the rows' owner class); true when it took the action.
    static bool run(const MSG_Handlers<void>::Row &row, void *owner, const MSG_Message &action);
};

#endif
