/*
 * Ties the code of each node notification to its keyword in text and to the class that carries its
 * data. Both constructors hand the one shared table to MSG_Family along with the code, and
 * getKeyword goes the other way, from a message's code to its keyword. The base class itself has
 * no data: it writes its keyword and accepts whatever words it is given. That is enough for rows
 * such as "errorcleared" and "autokeychanged", which make a plain OP_Notify, while the other rows
 * with a maker name a class derived for their data.
 */
#include "OP_Notify.h"

#include "OP_NotifyBloc.h"
#include "OP_NotifyError.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmRenamed.h"
#include "OP_NotifyParmTwoIndices.h"
#include "OP_NotifyReplace.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "UT_CharString.h"

// A constant pointer to a literal is set before any code runs, so it is ready when theTable is
// constructed from it.
static const char *const theTypeName = "op_notify";

// The type table: keyword, code, and the class that text makes.
static const MSG_SubTypeTable::Entry theKeywords[] = {
    {"bloc_begin", OP_NOTIFY_BLOC_BEGIN, OP_Message::make<OP_NotifyBloc>},
    {"bloc_end", OP_NOTIFY_BLOC_END, OP_Message::make<OP_NotifyBloc>},
    {"exec_begin", OP_NOTIFY_EXEC_BEGIN, OP_Message::make<OP_NotifyBloc>},
    {"exec_executing", OP_NOTIFY_EXEC_EXECUTING, OP_Message::make<OP_NotifyBloc>},
    {"exec_caching", OP_NOTIFY_EXEC_CACHING, OP_Message::make<OP_NotifyBloc>},
    {"exec_end", OP_NOTIFY_EXEC_END, OP_Message::make<OP_NotifyBloc>},
    {"deleted", OP_NOTIFY_DELETED, OP_Message::make<OP_NotifyTarget>},
    {"added", OP_NOTIFY_ADDED, OP_Message::make<OP_NotifyTarget>},
    {"removed", OP_NOTIFY_REMOVED, OP_Message::make<OP_NotifyTarget>},
    {"replace", OP_NOTIFY_REPLACE, OP_Message::make<OP_NotifyReplace>},
    {"disabled", OP_NOTIFY_DISABLED, OP_Message::make<OP_NotifyTarget>},
    {"enabled", OP_NOTIFY_ENABLED, OP_Message::make<OP_NotifyTarget>},
    {"outofdate", OP_NOTIFY_OUT_OF_DATE, OP_Message::make<OP_NotifySampleRange>},
    {"inputadded", OP_NOTIFY_INPUT_ADDED, OP_Message::make<OP_NotifyInputOutput>},
    {"inputchanged", OP_NOTIFY_INPUT_CHANGED, OP_Message::make<OP_NotifyInputOutput>},
    {"inputremoved", OP_NOTIFY_INPUT_REMOVED, OP_Message::make<OP_NotifyInputOutput>},
    {"inputexported", OP_NOTIFY_INPUT_EXPORTED, OP_Message::make<OP_NotifyInputOutput>},
    {"outputadded", OP_NOTIFY_OUTPUT_ADDED, OP_Message::make<OP_NotifyInputOutput>},
    {"outputchanged", OP_NOTIFY_OUTPUT_CHANGED, OP_Message::make<OP_NotifyInputOutput>},
    {"outputremoved", OP_NOTIFY_OUTPUT_REMOVED, OP_Message::make<OP_NotifyInputOutput>},
    {"outputexported", OP_NOTIFY_OUTPUT_EXPORTED, OP_Message::make<OP_NotifyInputOutput>},
    {"namechanged", OP_NOTIFY_NAME_CHANGED, OP_Message::make<OP_NotifyTarget>},
    {"displaychanged", OP_NOTIFY_DISPLAY_CHANGED, OP_Message::make<OP_NotifyTarget>},
    {"erroroccurred", OP_NOTIFY_ERROR_OCCURRED, OP_Message::make<OP_NotifyError>},
    {"errorcleared", OP_NOTIFY_ERROR_CLEARED, OP_Message::make<OP_Notify>},
    {"startedcooking", OP_NOTIFY_STARTED_COOKING, OP_Message::make<OP_NotifyTarget>},
    {"waitingforinput", OP_NOTIFY_WAITING_FOR_INPUT, OP_Message::make<OP_NotifyTarget>},
    {"finishedcooking", OP_NOTIFY_FINISHED_COOKING, OP_Message::make<OP_NotifyTarget>},
    {"autokeychanged", OP_NOTIFY_AUTOKEY_CHANGED, OP_Message::make<OP_Notify>},
    {"changed", OP_NOTIFY_CHANGED, OP_Message::make<OP_NotifyParmFlag>},
    {"listitemadded", OP_NOTIFY_LIST_ITEM_ADDED, OP_Message::make<OP_NotifyParmOneItem>},
    {"listitemremoved", OP_NOTIFY_LIST_ITEM_REMOVED, OP_Message::make<OP_NotifyParmOneItem>},
    {"listitemmoved", OP_NOTIFY_LIST_ITEM_MOVED, OP_Message::make<OP_NotifyParmTwoIndices>},
    {"listitemrenamed", OP_NOTIFY_LIST_ITEM_RENAMED, OP_Message::make<OP_NotifyParmRenamed>},
    {"flag_changed", OP_NOTIFY_FLAG_CHANGED, OP_Message::make<OP_NotifyParmFlag>},
    {"groupreplaced", OP_NOTIFY_GROUP_REPLACED, OP_Message::make<OP_NotifyParm>},
    {"parmimportadded", OP_NOTIFY_IMPORT_ADDED, OP_Message::make<OP_NotifyParm>},
    {"parmimportremoved", OP_NOTIFY_IMPORT_REMOVED, OP_Message::make<OP_NotifyParm>},
    {"parmspareadded", OP_NOTIFY_SPARE_ADDED, OP_Message::make<OP_NotifyParm>},
    {"parmsparemodified", OP_NOTIFY_SPARE_MODIFIED, OP_Message::make<OP_NotifyParm>},
    {"parmspareremoved", OP_NOTIFY_SPARE_REMOVED, OP_Message::make<OP_NotifyParm>},
    {"parmextrarenamed", OP_NOTIFY_EXTRA_RENAMED, OP_Message::make<OP_NotifyParm>},
    {"parmextramoved", OP_NOTIFY_EXTRA_MOVED, OP_Message::make<OP_NotifyParmTwoIndices>},
    {"underlayadded", OP_NOTIFY_UNDERLAY_ADDED, OP_Message::make<OP_NotifyTarget>},
    {"underlayremoved", OP_NOTIFY_UNDERLAY_REMOVED, OP_Message::make<OP_NotifyTarget>},
    {"underlaychanged", OP_NOTIFY_UNDERLAY_CHANGED, OP_Message::make<OP_NotifyTarget>},
    {"underlaylowered", OP_NOTIFY_UNDERLAY_LOWERED, OP_Message::make<OP_NotifyTarget>},
    {"underlayraised", OP_NOTIFY_UNDERLAY_RAISED, OP_Message::make<OP_NotifyTarget>},
    {"unknown", OP_NOTIFY_UNKNOWN, nullptr},
};

// Stands below the keyword rows because statics in one file are initialised in the order they are
// defined. Across files that order is not fixed, so a message should not be made from another
// file's static initialiser. A new code needs its row above, or getKeyword has no entry to find
// for it. The "unknown" row has no maker, so no class is made from that keyword.
const MSG_SubTypeTable OP_Notify::theTable(theTypeName, "OP Notify", OP_NOTIFY_UNKNOWN,
                                       theKeywords);

// The code should be one of those in the table, as the keyword is looked up by it later. This form
// names no sender.
OP_Notify::OP_Notify(int code)
    : MSG_Family(theTable, code)
{
}

// Differs from the form above only in passing on the address of the sender.
OP_Notify::OP_Notify(const MSG_Address &sender, int code)
    : MSG_Family(sender, theTable, code)
{
}

OP_Notify::~OP_Notify() = default;

// Writes the keyword and no data, so a class with data has to write its own after it, in the order
// its loadFromString reads.
void
OP_Notify::saveToString(UT_CharString &out) const
{
    appendKeyword(out);
}

// Words given here are ignored and the load succeeds. The code is not set here either; it comes
// from the constructor.
bool
OP_Notify::loadFromString(const MSG_WordList &)
{
    return true;
}

// A message with OP_NOTIFY_LIST_ITEM_MOVED, for example, gives "listitemmoved".
const char *
OP_Notify::getKeyword() const
{
    return theTable.getName(getType());
}
