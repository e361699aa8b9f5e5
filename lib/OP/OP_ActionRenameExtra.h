#ifndef OP_ActionRenameExtra_h
#define OP_ActionRenameExtra_h

#include "OP_ActionParm.h"
#include "UT_CharString.h"

// "noderenameextraparm": gives the extra parameter named by id a new name.
// Built in code only: it has no text form and no text makes it.
class OP_ActionRenameExtra : public OP_ActionParm
{
public:
    // No new name.
    explicit OP_ActionRenameExtra(int code);
    OP_ActionRenameExtra(const MSG_Address &sender, int code, const PRM_Id &parm,
                         const char *newName);
    ~OP_ActionRenameExtra() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getNewName() const { return myNewName; }
    void setNewName(const char *name) { myNewName = name; }

private:
    UT_CharString myNewName;
};

#endif
