#ifndef OP_ActionModifySpare_h
#define OP_ActionModifySpare_h

#include "OP_ActionParm.h"
#include "PRM_Decl.h"

// "nodemodifyspareparm": gives the spare parameter named by id a new
// declaration (a full copy). Built in code only: it has no text form and no
// text makes it.
class OP_ActionModifySpare : public OP_ActionParm
{
public:
    // The empty declaration.
    explicit OP_ActionModifySpare(int code);
    OP_ActionModifySpare(const MSG_Address &sender, int code, const PRM_Id &parm,
                         const PRM_Decl &decl);
    ~OP_ActionModifySpare() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Decl &getDecl() const { return myDecl; }
    void setDecl(const PRM_Decl &decl) { myDecl = decl; }

private:
    PRM_Decl myDecl;
};

#endif
