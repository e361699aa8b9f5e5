#ifndef OP_Notify_h
#define OP_Notify_h

#include "MSG_Family.h"
#include "OP_Message.h"

// The notification codes and their keywords. UNKNOWN marks a notification
// that was never given a code.
enum OP_NotifyType
{
    OP_NOTIFY_BLOC_BEGIN = 0,           // "bloc_begin"
    OP_NOTIFY_BLOC_END = 1,             // "bloc_end"
    OP_NOTIFY_EXEC_BEGIN = 2,           // "exec_begin"
    OP_NOTIFY_EXEC_EXECUTING = 3,       // "exec_executing"
    OP_NOTIFY_EXEC_CACHING = 4,         // "exec_caching"
    OP_NOTIFY_EXEC_END = 5,             // "exec_end"
    OP_NOTIFY_DELETED = 6,              // "deleted"
    OP_NOTIFY_ADDED = 7,                // "added"
    OP_NOTIFY_REMOVED = 8,              // "removed"
    OP_NOTIFY_REPLACE = 9,              // "replace"
    OP_NOTIFY_DISABLED = 10,            // "disabled"
    OP_NOTIFY_ENABLED = 11,             // "enabled"
    OP_NOTIFY_OUT_OF_DATE = 12,         // "outofdate"
    OP_NOTIFY_INPUT_ADDED = 13,         // "inputadded"
    OP_NOTIFY_INPUT_CHANGED = 14,       // "inputchanged"
    OP_NOTIFY_INPUT_REMOVED = 15,       // "inputremoved"
    OP_NOTIFY_INPUT_EXPORTED = 16,      // "inputexported"
    OP_NOTIFY_OUTPUT_ADDED = 17,        // "outputadded"
    OP_NOTIFY_OUTPUT_CHANGED = 18,      // "outputchanged"
    OP_NOTIFY_OUTPUT_REMOVED = 19,      // "outputremoved"
    OP_NOTIFY_OUTPUT_EXPORTED = 20,     // "outputexported"
    OP_NOTIFY_NAME_CHANGED = 21,        // "namechanged"
    OP_NOTIFY_DISPLAY_CHANGED = 22,     // "displaychanged"
    OP_NOTIFY_ERROR_OCCURRED = 23,      // "erroroccurred"
    OP_NOTIFY_ERROR_CLEARED = 24,       // "errorcleared"
    OP_NOTIFY_STARTED_COOKING = 25,     // "startedcooking"
    OP_NOTIFY_WAITING_FOR_INPUT = 26,   // "waitingforinput"
    OP_NOTIFY_FINISHED_COOKING = 27,    // "finishedcooking"
    OP_NOTIFY_AUTOKEY_CHANGED = 28,     // "autokeychanged"
    OP_NOTIFY_CHANGED = 29,             // "changed"
    OP_NOTIFY_LIST_ITEM_ADDED = 30,     // "listitemadded"
    OP_NOTIFY_LIST_ITEM_REMOVED = 31,   // "listitemremoved"
    OP_NOTIFY_LIST_ITEM_MOVED = 32,     // "listitemmoved"
    OP_NOTIFY_LIST_ITEM_RENAMED = 33,   // "listitemrenamed"
    OP_NOTIFY_FLAG_CHANGED = 34,        // "flag_changed"
    OP_NOTIFY_GROUP_REPLACED = 35,      // "groupreplaced"
    OP_NOTIFY_IMPORT_ADDED = 36,        // "parmimportadded"
    OP_NOTIFY_IMPORT_REMOVED = 37,      // "parmimportremoved"
    OP_NOTIFY_SPARE_ADDED = 38,         // "parmspareadded"
    OP_NOTIFY_SPARE_MODIFIED = 39,      // "parmsparemodified"
    OP_NOTIFY_SPARE_REMOVED = 40,       // "parmspareremoved"
    OP_NOTIFY_EXTRA_RENAMED = 41,       // "parmextrarenamed"
    OP_NOTIFY_EXTRA_MOVED = 42,         // "parmextramoved"
    OP_NOTIFY_UNDERLAY_ADDED = 43,      // "underlayadded"
    OP_NOTIFY_UNDERLAY_REMOVED = 44,    // "underlayremoved"
    OP_NOTIFY_UNDERLAY_CHANGED = 45,    // "underlaychanged"
    OP_NOTIFY_UNDERLAY_LOWERED = 46,    // "underlaylowered"
    OP_NOTIFY_UNDERLAY_RAISED = 47,     // "underlayraised"
    OP_NOTIFY_UNKNOWN = 48              // "unknown"
};

// The notification message of the node graph ("op_notify"): a node or a
// network tells its listeners that something about it changed. The code
// says what; subclasses carry the details. Its text is "op_notify", the
// keyword and the fields:
//     op_notify outofdate 12 {{1.00000000} 10.00000000}
//     op_notify errorcleared
// This class carries the codes without details ("errorcleared",
// "autokeychanged", and the executioner progress as nodes relay it); it
// writes its keyword alone and reads any words, ignoring all after the
// keyword.
class OP_Notify : public MSG_Family<OP_Notify, OP_Message>
{
public:
    explicit OP_Notify(int code);
    OP_Notify(const MSG_Address &sender, int code);
    ~OP_Notify() override;

    // The keyword. A notification of code UNKNOWN, or of a code not in the
    // table, cannot be written: that stops the program.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    // The keyword of the code; "" when the code is not in the table.
    const char *getKeyword() const;

    // The type table (getTable): 49 rows, codes 0 to 48.
    // Its creator (create), registered for "op_notify": the words after the type
    // word, the keyword first. Null after an error report; "unknown" is refused as
    // a keyword that is no sub type. The caller owns the result.
    static const MSG_SubTypeTable theTable;
};

#endif
