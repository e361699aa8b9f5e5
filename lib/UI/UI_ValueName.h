#ifndef UI_ValueName_h
#define UI_ValueName_h

#include "MSG_Handlers.h"
#include "MSG_SubTypeTable.h"
#include "UI_ActionSetValue.h"

// The fixed names a set_value (and increment_value, decrement_value) may
// carry, as codes of their own family "set_value": a class that holds named
// values gives each name a row of a table of its own (MSG_Handlers::handleAs),
// so the protocol page lists every name with the classes that set it. Names
// made at run time (a plug-in converter's parameters, a viewer's extra
// values) are not in it; their holders look them up in their own lists.
// A converter panel whose lookup knows a name as one of its parameters runs
// the row of one code that stands for them all (CONVERSION_PARAMETER), so
// that the page lists who sets those names too.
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
        // Any parameter of a display conversion plug-in: the names are made
        // at run time from the plug-in's declarations, so no text is this
        // code; the panel that knows the name gives it (handleAs).
        CONVERSION_PARAMETER = 51,
    };

    // The family's table; no text makes a message of it.
    static const MSG_SubTypeTable &getTable();
    // The code of the action's name; NO_NAME for a name not in the table.
    // Names compare exactly, but for those read in any case (OVERLAY), as
    // layouts and scripts have written them so.
    static int codeOf(const UI_ActionSetValue &action);

    // Runs the owner's row of the action's name (rows on getTable(), each
    // member taking a const UI_ActionSetValue &); true when one took it.
    template <class Owner>
    static bool handle(const MSG_Handlers<Owner> &rows, Owner &owner,
                       const UI_ActionSetValue &action)
    {
        return handleAs(rows, owner, action, codeOf(action));
    }

    // Runs the owner's row of the code for the action, whatever its name:
    // for a name made at run time that the owner's lookup found its own.
    template <class Owner>
    static bool handleAs(const MSG_Handlers<Owner> &rows, Owner &owner,
                         const UI_ActionSetValue &action, int code)
    {
        MSG_Message *reply = nullptr;
        // The rows take the action by const reference: it is not changed.
        const bool taken = rows.handleAs(owner, const_cast<UI_ActionSetValue *>(&action),
                                         getTable(), code, reply);
        delete reply;
        return taken;
    }
};

#endif
