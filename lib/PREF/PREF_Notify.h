#ifndef PREF_Notify_h
#define PREF_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "UT_CharString.h"

// The message through which the preference tree tells its listeners about
// changes: "groupchange" with the path of a group inside which something
// changed, "itemremoved" with the path of an item that is being taken out of
// the tree. Text form: "pref_notify groupchange {User Interface/Timeline}".
class PREF_Notify : public MSG_Family<PREF_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        BLOC_BEGIN = 0,
        BLOC_END = 1,
        GROUP_CHANGE = 2,
        ITEM_REMOVED = 3,
        UNKNOWN = 4         // carried by no notification
    };

    explicit PREF_Notify(int subType = UNKNOWN);
    PREF_Notify(const MSG_Address &sender, int subType, const char *path);
    ~PREF_Notify() override;

    // Appends the sub-type name, a blank and the path in braces.
    void saveToString(UT_CharString &out) const override;
    // The words from the sub-type name on; the second is the path.
    bool loadFromString(const MSG_WordList &words) override;

    // The name of the sub type; "" when the code is not in the table.
    const char *getSubTypeName() const;
    const char *getPath() const { return myPath.buffer() ? myPath.buffer() : ""; }
    void setPath(const char *path) { myPath = path; }

private:
    UT_CharString myPath;
};

#endif
