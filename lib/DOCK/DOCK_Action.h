#ifndef DOCK_Action_h
#define DOCK_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

class DOCK_ChildId;

// "dock_action": the docking requests that users, menus and hot keys make,
// with a text form: toggle a view, swap two views, replace a view, shutter
// a corner view. Views pass them up to their dock, which acts on them.
//
// child_toggle is a DOCK_ActionToggle, child_swap a DOCK_ActionSwap,
// child_replace a DOCK_ActionReplace, child_shutter this class. Addresses
// in texts are message addresses (router ids or registered names).
class DOCK_Action : public MSG_Family<DOCK_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        CHILD_TOGGLE = 0,
        CHILD_SWAP = 1,
        CHILD_REPLACE = 2,
        CHILD_SHUTTER = 3,
        NO_TYPE = 4     // never given a sub-type; has no text form
    };

    explicit DOCK_Action(int subType);
    DOCK_Action(const MSG_Address &sender, int subType);
    DOCK_Action(const DOCK_Action &other);
    ~DOCK_Action() override;

    bool isRequest() const override;
    // The keyword and the arguments. An action without a sub-type, or of
    // one not in the table, is reported as an internal error and writes
    // nothing; the program goes on.
    void saveToString(UT_CharString &out) const override;
    // A new action of the same class with every member copied; the caller
    // owns it.
    virtual DOCK_Action *clone() const;

    void setSubType(int code) { MSG_Message::setSubType(getTable(), code); }
    // "" for a sub-type not in the table.
    const char *getSubTypeKeyword() const;

    // Registers and removes both "dock_action" and "dock_internal_action"
    // with the message factory.
    static bool registerTypes();
    static void unregisterTypes();

    // The report of an internal error that the program survives: "File %s,
    // line %d should not have been reached:" and the reason.
    static void reportNotReached(const char *file, int line, const char *format, ...)
        __attribute__((format(printf, 3, 4)));

protected:
    // Writes the keyword; false (nothing written) after the report of a
    // sub-type that has no text form.
    bool saveKeyword(UT_CharString &out) const;
    // Reports "needs n arguments" when there are fewer words.
    bool checkCount(const MSG_WordList &words, int n) const;
    // Reports the argument that does not parse.
    void badArgument(const char *argument, const char *word, const char *into) const;
    // The identifier of the creator the word tags; reports "child" when no
    // creator has that tag.
    bool readChild(const char *word, DOCK_ChildId &id) const;
    // " " and the tag of the creator of the identifier as one word ({} when
    // no creator has it).
    static void writeChild(const DOCK_ChildId &id, UT_CharString &out);
    // " {address}".
    static void writeAddress(const MSG_Address &address, UT_CharString &out);
};

#endif
