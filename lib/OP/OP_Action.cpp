/*
 * Defines the table that links action keywords, codes and classes, and the behaviour of an action
 * without arguments. For text coming in, the keyword selects a row and with it the class, whose
 * loadFromString then takes the words. For text going out, saveToString writes the keyword and
 * subclasses append their arguments behind it. Both directions and getKeyword rest on the one
 * shared theTable, which the constructors hand to MSG_Family together with the code.
 */
#include "OP_Action.h"

#include "OP_ActionBloc.h"
#include "OP_ActionCreateNode.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionMoveItem.h"
#include "OP_ActionParm.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmRename.h"
#include "OP_ActionParmSample.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_ActionRender.h"
#include "OP_ActionRename.h"
#include "OP_ActionSampleRange.h"
#include "OP_ActionSaveLoad.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_ActionSetCurve.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_ActionString.h"
#include "OP_ActionTarget.h"
#include "OP_ActionUndo.h"
#include "OP_ActionXY.h"
#include "UT_CharString.h"

// The type word in front of the keyword, as in "op_action undo". Text that is already stored or
// sent starts with it, so a new spelling here would no longer match that text.
static const char *const theTypeName = "op_action";

// The keyword table: keyword, code, and the class that text makes. Rows
// without a class are keywords of actions built in code only.
static const MSG_SubTypeTable::Entry theKeywords[] = {
    {"beginbloc", OP_ACTION_BEGIN_BLOC, OP_Message::make<OP_ActionBloc>},
    {"endbloc", OP_ACTION_END_BLOC, OP_Message::make<OP_ActionBloc>},
    {"delete", OP_ACTION_DELETE, OP_Message::make<OP_ActionTarget>},
    {"rename", OP_ACTION_RENAME, OP_Message::make<OP_ActionRename>},
    {"disable", OP_ACTION_DISABLE, OP_Message::make<OP_ActionTarget>},
    {"enable", OP_ACTION_ENABLE, OP_Message::make<OP_ActionTarget>},
    {"nodeshareparms", OP_ACTION_SHARE_PARMS, OP_Message::make<OP_ActionTarget>},
    {"nodeunshareparms", OP_ACTION_UNSHARE_PARMS, OP_Message::make<OP_Action>},
    {"nodeimportparm", OP_ACTION_IMPORT_PARM, nullptr},
    {"nodeunimportparm", OP_ACTION_UNIMPORT_PARM, nullptr},
    {"nodecreatespareparm", OP_ACTION_CREATE_SPARE_PARM, nullptr},
    {"nodemodifyspareparm", OP_ACTION_MODIFY_SPARE_PARM, nullptr},
    {"nodedeletespareparm", OP_ACTION_DELETE_SPARE_PARM, nullptr},
    {"noderenameextraparm", OP_ACTION_RENAME_EXTRA_PARM, nullptr},
    {"nodemoveextraparm", OP_ACTION_MOVE_EXTRA_PARM, nullptr},
    {"connect", OP_ACTION_CONNECT, OP_Message::make<OP_ActionInputSet>},
    {"removeinput", OP_ACTION_REMOVE_INPUT, OP_Message::make<OP_ActionInputOutput>},
    {"exportinput", OP_ACTION_EXPORT_INPUT, OP_Message::make<OP_ActionExport>},
    {"removeoutput", OP_ACTION_REMOVE_OUTPUT, OP_Message::make<OP_ActionInputOutput>},
    {"exportoutput", OP_ACTION_EXPORT_OUTPUT, OP_Message::make<OP_ActionExport>},
    {"moveinput", OP_ACTION_MOVE_INPUT, OP_Message::make<OP_ActionMoveItem>},
    {"moveoutput", OP_ACTION_MOVE_OUTPUT, OP_Message::make<OP_ActionMoveItem>},
    {"save_preset", OP_ACTION_SAVE_PRESET, OP_Message::make<OP_ActionSaveLoad>},
    {"revert_to_defaults", OP_ACTION_REVERT_TO_DEFAULTS, OP_Message::make<OP_Action>},
    {"nodemove", OP_ACTION_NODE_MOVE, OP_Message::make<OP_ActionXY>},
    {"nodeworksheetthumbnailon", OP_ACTION_THUMBNAIL_ON, OP_Message::make<OP_Action>},
    {"nodeworksheetthumbnailoff", OP_ACTION_THUMBNAIL_OFF, OP_Message::make<OP_Action>},
    {"nodeworksheeticonon", OP_ACTION_ICON_ON, OP_Message::make<OP_Action>},
    {"nodeworksheeticonoff", OP_ACTION_ICON_OFF, OP_Message::make<OP_Action>},
    {"nodetimelinestripon", OP_ACTION_TIMELINE_STRIP_ON, OP_Message::make<OP_Action>},
    {"nodetimelinestripoff", OP_ACTION_TIMELINE_STRIP_OFF, OP_Message::make<OP_Action>},
    {"nodevieweradd", OP_ACTION_VIEWER_ADD, OP_Message::make<OP_Action>},
    {"nodeviewerremove", OP_ACTION_VIEWER_REMOVE, OP_Message::make<OP_Action>},
    {"delete_undo", OP_ACTION_DELETE_UNDO, OP_Message::make<OP_ActionUndo>},
    {"undo", OP_ACTION_UNDO, OP_Message::make<OP_Action>},
    {"redo", OP_ACTION_REDO, OP_Message::make<OP_Action>},
    {"autokeyon", OP_ACTION_AUTOKEY_ON, OP_Message::make<OP_Action>},
    {"autokeyoff", OP_ACTION_AUTOKEY_OFF, OP_Message::make<OP_Action>},
    {"setparm", OP_ACTION_SET_PARM, OP_Message::make<OP_ActionParmSet>},
    {"addkeyparm", OP_ACTION_ADD_KEY_PARM, OP_Message::make<OP_ActionParmSet>},
    {"setshape", OP_ACTION_SET_SHAPE, OP_Message::make<OP_ActionSetShape>},
    {"addkeyshape", OP_ACTION_ADD_KEY_SHAPE, OP_Message::make<OP_ActionKeyShape>},
    {"deletekey", OP_ACTION_DELETE_KEY, OP_Message::make<OP_ActionParmSample>},
    {"deleteallkeys", OP_ACTION_DELETE_ALL_KEYS, OP_Message::make<OP_ActionParmSample>},
    {"movelistprm", OP_ACTION_MOVE_LIST_PARM, OP_Message::make<OP_ActionParmTwoIndices>},
    {"dellistparm", OP_ACTION_DELETE_LIST_PARM, OP_Message::make<OP_ActionParmOneItem>},
    {"renamelistparm", OP_ACTION_RENAME_LIST_PARM, OP_Message::make<OP_ActionParmRename>},
    {"setparmcurve", OP_ACTION_SET_PARM_CURVE, OP_Message::make<OP_ActionSetCurve>},
    {"setparmanimcurve", OP_ACTION_SET_PARM_ANIM_CURVE, OP_Message::make<OP_ActionSetAnimCurve>},
    {"set_flag", OP_ACTION_SET_FLAG, OP_Message::make<OP_ActionParmFlag>},
    {"setparmsamplerange", OP_ACTION_SET_SAMPLE_RANGE, OP_Message::make<OP_ActionSampleRange>},
    {"factory_default", OP_ACTION_FACTORY_DEFAULT, OP_Message::make<OP_ActionParm>},
    {"deltreenode", OP_ACTION_DELETE_TREE_NODE, nullptr},
    {"listclear", OP_ACTION_LIST_CLEAR, OP_Message::make<OP_ActionParm>},
    {"createnode", OP_ACTION_CREATE_NODE, OP_Message::make<OP_ActionCreateNode>},
    {"createitem", OP_ACTION_CREATE_ITEM, OP_Message::make<OP_ActionString>},
    {"clonenode", OP_ACTION_CLONE_NODE, OP_Message::make<OP_Action>},
    {"removeunderlay", OP_ACTION_REMOVE_UNDERLAY, OP_Message::make<OP_ActionTarget>},
    {"setunderlay", OP_ACTION_SET_UNDERLAY, OP_Message::make<OP_ActionSetUnderlay>},
    {"lowerunderlay", OP_ACTION_LOWER_UNDERLAY, OP_Message::make<OP_ActionTarget>},
    {"raiseunderlay", OP_ACTION_RAISE_UNDERLAY, OP_Message::make<OP_ActionTarget>},
    {"renderstart", OP_ACTION_RENDER_START, OP_Message::make<OP_ActionRender>},
    {"renderstop", OP_ACTION_RENDER_STOP, OP_Message::make<OP_Action>},
    {"unknown", OP_ACTION_UNKNOWN, nullptr},
};

// Several codes can share a class: "beginbloc" and "endbloc" both make OP_ActionBloc, and only the
// codes 0 and 1 tell the two apart. Keywords are part of the text form, so their spelling matters
// as it stands: code 46 is "movelistprm" while code 47 is "dellistparm". A new code needs a value
// in OP_ActionType and, if it is to be written as text, a row in theKeywords; a null class in that
// row keeps the keyword but lets no text make the action.
const MSG_SubTypeTable OP_Action::theTable(theTypeName, "OP Action", OP_ACTION_UNKNOWN,
                                       theKeywords);

// Takes no sender and sets nothing but the code; a subclass made this way gets its arguments
// later, from loadFromString or its setters.
OP_Action::OP_Action(int code)
    : MSG_Family(theTable, code)
{
}

// The code is not checked against the table here, so a code without a keyword, such as 33, can be
// built and used as long as it is not written.
OP_Action::OP_Action(const MSG_Address &sender, int code)
    : MSG_Family(sender, theTable, code)
{
}

OP_Action::~OP_Action() = default;

bool
OP_Action::isRequest() const
{
    // The answer does not depend on the code: undo, connect and renderstart all count as requests.
    return true;
}

void
OP_Action::saveToString(UT_CharString &out) const
{
    // Subclasses with arguments call this first, so that the keyword is word 0 and their own
    // arguments start at word 1, where their loadFromString looks for them.
    appendKeyword(out);
}

bool
OP_Action::loadFromString(const MSG_WordList &)
{
    // Succeeds without looking at the words, because the code already says everything. Subclasses
    // that take arguments replace this and check the word count themselves, so surplus words pass
    // only for rows that make OP_Action itself.
    return true;
}

const char *
OP_Action::getKeyword() const
{
    // Goes from code to keyword, the reverse of reading: 35 gives "undo", while 43 has no row and
    // gives null. Callers must test for null before using the result as a string.
    return theTable.findName(getType());
}
