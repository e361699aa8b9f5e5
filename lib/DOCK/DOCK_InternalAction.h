#ifndef DOCK_InternalAction_h
#define DOCK_InternalAction_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

// "dock_internal_action": the requests that the docking classes send each
// other while the user works: begin dragging a split, begin resizing a
// floating view by its border, delete the views that were closed. They
// have no text form; asking for one is reported as an internal error that
// the program survives (an empty text, a failed load).
class DOCK_InternalAction : public MSG_Family<DOCK_InternalAction>
{
public:
    // The family's sub-type table (getTable); its creator (create) makes
    // nothing from text.
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        BEGIN_SPLIT = 0,
        BEGIN_RESIZE = 1,
        DELETE_CLOSED_CHILDREN = 2,
        NO_TYPE = 3
    };

    DOCK_InternalAction(const MSG_Address &sender, int subType);
    explicit DOCK_InternalAction(int subType);
    DOCK_InternalAction(const DOCK_InternalAction &other);
    ~DOCK_InternalAction() override;

    bool isRequest() const override;
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    virtual DOCK_InternalAction *clone() const;

    void setSubType(int code) { MSG_Message::setSubType(getTable(), code); }
    // "" for a sub-type not in the table.
    const char *getSubTypeKeyword() const;

protected:
    // The class named in the reports.
    virtual const char *getClassName() const;
};

#endif
