#ifndef OP_ActionCreateSpare_h
#define OP_ActionCreateSpare_h

#include "OP_Action.h"
#include "PRM_Decl.h"
#include "UT_CharString.h"

// "nodecreatespareparm": adds a spare parameter made from a full copy of a
// declaration, listed under an entry name. Built in code only: it has no
// text form and no text makes it.
class OP_ActionCreateSpare : public OP_Action
{
public:
    // The empty declaration, no entry name.
    explicit OP_ActionCreateSpare(int code);
    OP_ActionCreateSpare(const MSG_Address &sender, int code, const PRM_Decl &decl,
                         const char *entryName);
    ~OP_ActionCreateSpare() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Decl &getDecl() const { return myDecl; }
    void setDecl(const PRM_Decl &decl) { myDecl = decl; }
    const UT_CharString &getEntryName() const { return myEntryName; }
    void setEntryName(const char *name) { myEntryName = name; }

private:
    PRM_Decl myDecl;
    UT_CharString myEntryName;
};

#endif
