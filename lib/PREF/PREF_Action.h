#ifndef PREF_Action_h
#define PREF_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "UT_CharString.h"

// The request message of the preference module: open or close a bloc on the
// group at a path ("beginbloc", "endbloc"), or set the value at a path from
// text ("setvalue", made as PREF_ActionValue). Made from text through the
// message type registry and written back to the same form:
//     pref_action beginbloc {User Interface/Worksheet}
//     pref_action setvalue {User Interface/Worksheet/Grid Horizontal Size} {16}
class PREF_Action : public MSG_Family<PREF_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        BEGIN_BLOC = 0,
        END_BLOC = 1,
        SET_VALUE = 2,
        UNKNOWN = 3         // the uninitialised sub type
    };

    explicit PREF_Action(int subType);
    PREF_Action(const MSG_Address &sender, int subType, const char *path);
    ~PREF_Action() override;

    bool isRequest() const override;
    // Appends the sub-type name, a blank and the path in braces.
    void saveToString(UT_CharString &out) const override;
    // The words from the sub-type name on; the second is the path.
    bool loadFromString(const MSG_WordList &words) override;

    // The name of the sub type; "" when the code is not in the table.
    const char *getSubTypeName() const;
    void setPath(const char *path) { myPath = path; }
    const char *getPath() const { return myPath.buffer() ? myPath.buffer() : ""; }

    // The registry creator for "pref_action".
    static MSG_Message *createFromWords(const MSG_WordList &words);
    static bool start();
    static void stop();

protected:
    static const char *typeName();

private:
    UT_CharString myPath;
};

#endif
