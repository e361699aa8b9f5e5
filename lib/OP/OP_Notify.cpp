#include "OP_Notify.h"

#include "MSG_SubTypeTable.h"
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

static const char *const theTypeName = "op_notify";

namespace
{

template <class T>
MSG_Message *
make(int code)
{
    return new T(code);
}

} // namespace

// The type table: keyword, code, and the class that text makes.
static const MSG_SubTypeTable::Entry theKeywords[] = {
    {"bloc_begin", OP_NOTIFY_BLOC_BEGIN, make<OP_NotifyBloc>},
    {"bloc_end", OP_NOTIFY_BLOC_END, make<OP_NotifyBloc>},
    {"exec_begin", OP_NOTIFY_EXEC_BEGIN, make<OP_NotifyBloc>},
    {"exec_executing", OP_NOTIFY_EXEC_EXECUTING, make<OP_NotifyBloc>},
    {"exec_caching", OP_NOTIFY_EXEC_CACHING, make<OP_NotifyBloc>},
    {"exec_end", OP_NOTIFY_EXEC_END, make<OP_NotifyBloc>},
    {"deleted", OP_NOTIFY_DELETED, make<OP_NotifyTarget>},
    {"added", OP_NOTIFY_ADDED, make<OP_NotifyTarget>},
    {"removed", OP_NOTIFY_REMOVED, make<OP_NotifyTarget>},
    {"replace", OP_NOTIFY_REPLACE, make<OP_NotifyReplace>},
    {"disabled", OP_NOTIFY_DISABLED, make<OP_NotifyTarget>},
    {"enabled", OP_NOTIFY_ENABLED, make<OP_NotifyTarget>},
    {"outofdate", OP_NOTIFY_OUT_OF_DATE, make<OP_NotifySampleRange>},
    {"inputadded", OP_NOTIFY_INPUT_ADDED, make<OP_NotifyInputOutput>},
    {"inputchanged", OP_NOTIFY_INPUT_CHANGED, make<OP_NotifyInputOutput>},
    {"inputremoved", OP_NOTIFY_INPUT_REMOVED, make<OP_NotifyInputOutput>},
    {"inputexported", OP_NOTIFY_INPUT_EXPORTED, make<OP_NotifyInputOutput>},
    {"outputadded", OP_NOTIFY_OUTPUT_ADDED, make<OP_NotifyInputOutput>},
    {"outputchanged", OP_NOTIFY_OUTPUT_CHANGED, make<OP_NotifyInputOutput>},
    {"outputremoved", OP_NOTIFY_OUTPUT_REMOVED, make<OP_NotifyInputOutput>},
    {"outputexported", OP_NOTIFY_OUTPUT_EXPORTED, make<OP_NotifyInputOutput>},
    {"namechanged", OP_NOTIFY_NAME_CHANGED, make<OP_NotifyTarget>},
    {"displaychanged", OP_NOTIFY_DISPLAY_CHANGED, make<OP_NotifyTarget>},
    {"erroroccurred", OP_NOTIFY_ERROR_OCCURRED, make<OP_NotifyError>},
    {"errorcleared", OP_NOTIFY_ERROR_CLEARED, make<OP_Notify>},
    {"startedcooking", OP_NOTIFY_STARTED_COOKING, make<OP_NotifyTarget>},
    {"waitingforinput", OP_NOTIFY_WAITING_FOR_INPUT, make<OP_NotifyTarget>},
    {"finishedcooking", OP_NOTIFY_FINISHED_COOKING, make<OP_NotifyTarget>},
    {"autokeychanged", OP_NOTIFY_AUTOKEY_CHANGED, make<OP_Notify>},
    {"changed", OP_NOTIFY_CHANGED, make<OP_NotifyParmFlag>},
    {"listitemadded", OP_NOTIFY_LIST_ITEM_ADDED, make<OP_NotifyParmOneItem>},
    {"listitemremoved", OP_NOTIFY_LIST_ITEM_REMOVED, make<OP_NotifyParmOneItem>},
    {"listitemmoved", OP_NOTIFY_LIST_ITEM_MOVED, make<OP_NotifyParmTwoIndices>},
    {"listitemrenamed", OP_NOTIFY_LIST_ITEM_RENAMED, make<OP_NotifyParmRenamed>},
    {"flag_changed", OP_NOTIFY_FLAG_CHANGED, make<OP_NotifyParmFlag>},
    {"groupreplaced", OP_NOTIFY_GROUP_REPLACED, make<OP_NotifyParm>},
    {"parmimportadded", OP_NOTIFY_IMPORT_ADDED, make<OP_NotifyParm>},
    {"parmimportremoved", OP_NOTIFY_IMPORT_REMOVED, make<OP_NotifyParm>},
    {"parmspareadded", OP_NOTIFY_SPARE_ADDED, make<OP_NotifyParm>},
    {"parmsparemodified", OP_NOTIFY_SPARE_MODIFIED, make<OP_NotifyParm>},
    {"parmspareremoved", OP_NOTIFY_SPARE_REMOVED, make<OP_NotifyParm>},
    {"parmextrarenamed", OP_NOTIFY_EXTRA_RENAMED, make<OP_NotifyParm>},
    {"parmextramoved", OP_NOTIFY_EXTRA_MOVED, make<OP_NotifyParmTwoIndices>},
    {"underlayadded", OP_NOTIFY_UNDERLAY_ADDED, make<OP_NotifyTarget>},
    {"underlayremoved", OP_NOTIFY_UNDERLAY_REMOVED, make<OP_NotifyTarget>},
    {"underlaychanged", OP_NOTIFY_UNDERLAY_CHANGED, make<OP_NotifyTarget>},
    {"underlaylowered", OP_NOTIFY_UNDERLAY_LOWERED, make<OP_NotifyTarget>},
    {"underlayraised", OP_NOTIFY_UNDERLAY_RAISED, make<OP_NotifyTarget>},
    {"unknown", OP_NOTIFY_UNKNOWN, nullptr},
};

static const MSG_SubTypeTable theTable(theTypeName, "OP Notify", OP_NOTIFY_UNKNOWN,
                                       theKeywords);

OP_Notify::OP_Notify(int code)
    : myType(code)
{
}

OP_Notify::OP_Notify(const MSG_Address &sender, int code)
    : MSG_Message(sender), myType(code)
{
}

OP_Notify::~OP_Notify() = default;

const char *
OP_Notify::getTypeName() const
{
    return theTypeName;
}

void
OP_Notify::saveToString(UT_CharString &out) const
{
    theTable.appendName(myType, out);
}

bool
OP_Notify::loadFromString(const MSG_WordList &)
{
    return true;
}

const char *
OP_Notify::getKeyword() const
{
    return theTable.getName(myType);
}

const MSG_SubTypeTable &
OP_Notify::getTable()
{
    return theTable;
}

MSG_Message *
OP_Notify::createFromWords(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

MSG_WordReader
OP_Notify::reader(const MSG_WordList &words) const
{
    return MSG_WordReader(words, theTypeName, theTable.getName(myType));
}
