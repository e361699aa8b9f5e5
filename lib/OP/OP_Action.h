#ifndef OP_Action_h
#define OP_Action_h

#include "MSG_Family.h"
#include "OP_Message.h"

// The action codes and their keywords. VIEWER_OUTPUT and SHAPE_POINTS have
// no keyword: only code builds them. UNKNOWN marks an action that was never
// given a code.
enum OP_ActionType
{
    OP_ACTION_BEGIN_BLOC = 0,           // "beginbloc"
    OP_ACTION_END_BLOC = 1,             // "endbloc"
    OP_ACTION_DELETE = 2,               // "delete"
    OP_ACTION_RENAME = 3,               // "rename"
    OP_ACTION_DISABLE = 4,              // "disable"
    OP_ACTION_ENABLE = 5,               // "enable"
    OP_ACTION_SHARE_PARMS = 6,          // "nodeshareparms"
    OP_ACTION_UNSHARE_PARMS = 7,        // "nodeunshareparms"
    OP_ACTION_IMPORT_PARM = 8,          // "nodeimportparm"
    OP_ACTION_UNIMPORT_PARM = 9,        // "nodeunimportparm"
    OP_ACTION_CREATE_SPARE_PARM = 10,   // "nodecreatespareparm"
    OP_ACTION_MODIFY_SPARE_PARM = 11,   // "nodemodifyspareparm"
    OP_ACTION_DELETE_SPARE_PARM = 12,   // "nodedeletespareparm"
    OP_ACTION_RENAME_EXTRA_PARM = 13,   // "noderenameextraparm"
    OP_ACTION_MOVE_EXTRA_PARM = 14,     // "nodemoveextraparm"
    OP_ACTION_CONNECT = 15,             // "connect"
    OP_ACTION_REMOVE_INPUT = 16,        // "removeinput"
    OP_ACTION_EXPORT_INPUT = 17,        // "exportinput"
    OP_ACTION_REMOVE_OUTPUT = 18,       // "removeoutput"
    OP_ACTION_EXPORT_OUTPUT = 19,       // "exportoutput"
    OP_ACTION_MOVE_INPUT = 20,          // "moveinput"
    OP_ACTION_MOVE_OUTPUT = 21,         // "moveoutput"
    OP_ACTION_SAVE_PRESET = 22,         // "save_preset"
    OP_ACTION_REVERT_TO_DEFAULTS = 23,  // "revert_to_defaults"
    OP_ACTION_NODE_MOVE = 24,           // "nodemove"
    OP_ACTION_THUMBNAIL_ON = 25,        // "nodeworksheetthumbnailon"
    OP_ACTION_THUMBNAIL_OFF = 26,       // "nodeworksheetthumbnailoff"
    OP_ACTION_ICON_ON = 27,             // "nodeworksheeticonon"
    OP_ACTION_ICON_OFF = 28,            // "nodeworksheeticonoff"
    OP_ACTION_TIMELINE_STRIP_ON = 29,   // "nodetimelinestripon"
    OP_ACTION_TIMELINE_STRIP_OFF = 30,  // "nodetimelinestripoff"
    OP_ACTION_VIEWER_ADD = 31,          // "nodevieweradd"
    OP_ACTION_VIEWER_REMOVE = 32,       // "nodeviewerremove"
    OP_ACTION_VIEWER_OUTPUT = 33,       // no keyword
    OP_ACTION_DELETE_UNDO = 34,         // "delete_undo"
    OP_ACTION_UNDO = 35,                // "undo"
    OP_ACTION_REDO = 36,                // "redo"
    OP_ACTION_AUTOKEY_ON = 37,          // "autokeyon"
    OP_ACTION_AUTOKEY_OFF = 38,         // "autokeyoff"
    OP_ACTION_SET_PARM = 39,            // "setparm"
    OP_ACTION_ADD_KEY_PARM = 40,        // "addkeyparm"
    OP_ACTION_SET_SHAPE = 41,           // "setshape"
    OP_ACTION_ADD_KEY_SHAPE = 42,       // "addkeyshape"
    OP_ACTION_SHAPE_POINTS = 43,        // no keyword
    OP_ACTION_DELETE_KEY = 44,          // "deletekey"
    OP_ACTION_DELETE_ALL_KEYS = 45,     // "deleteallkeys"
    OP_ACTION_MOVE_LIST_PARM = 46,      // "movelistprm"
    OP_ACTION_DELETE_LIST_PARM = 47,    // "dellistparm"
    OP_ACTION_RENAME_LIST_PARM = 48,    // "renamelistparm"
    OP_ACTION_SET_PARM_CURVE = 49,      // "setparmcurve"
    OP_ACTION_SET_PARM_ANIM_CURVE = 50, // "setparmanimcurve"
    OP_ACTION_SET_FLAG = 51,            // "set_flag"
    OP_ACTION_SET_SAMPLE_RANGE = 52,    // "setparmsamplerange"
    OP_ACTION_FACTORY_DEFAULT = 53,     // "factory_default"
    OP_ACTION_DELETE_TREE_NODE = 54,    // "deltreenode"
    OP_ACTION_LIST_CLEAR = 55,          // "listclear"
    OP_ACTION_CREATE_NODE = 56,         // "createnode"
    OP_ACTION_CREATE_ITEM = 57,         // "createitem"
    OP_ACTION_CLONE_NODE = 58,          // "clonenode"
    OP_ACTION_REMOVE_UNDERLAY = 59,     // "removeunderlay"
    OP_ACTION_SET_UNDERLAY = 60,        // "setunderlay"
    OP_ACTION_LOWER_UNDERLAY = 61,      // "lowerunderlay"
    OP_ACTION_RAISE_UNDERLAY = 62,      // "raiseunderlay"
    OP_ACTION_RENDER_START = 63,        // "renderstart"
    OP_ACTION_RENDER_STOP = 64,         // "renderstop"
    OP_ACTION_UNKNOWN = 65              // "unknown"
};

// The request message of the node graph ("op_action"): every change that an
// editor, a command or the undo system asks of a node, of its network or of
// the application. The code selects the operation; subclasses carry its
// arguments. Its text is "op_action", the keyword and the arguments:
//     op_action undo
//     op_action createnode blur false true
// This class carries the codes without arguments; it writes its keyword
// alone and reads any words, ignoring all after the keyword.
class OP_Action : public MSG_Family<OP_Action, OP_Message>
{
public:
    explicit OP_Action(int code);
    OP_Action(const MSG_Address &sender, int code);
    ~OP_Action() override;

    bool isRequest() const override;
    // The keyword. An action of code UNKNOWN, or of a code without a
    // keyword, cannot be written: that stops the program.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    // The keyword of the code; null when the code has none.
    const char *getKeyword() const;

    // The keyword table (getTable): 64 rows, codes 0 to 65 without 33 and 43.
    // Its creator (create), registered for "op_action": the words after the type
    // word, the keyword first. Null after an error report, and for the keywords
    // that no text makes. The caller owns the action.
    static const MSG_SubTypeTable theTable;
};

#endif
