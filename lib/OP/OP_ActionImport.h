#ifndef OP_ActionImport_h
#define OP_ActionImport_h

#include "OP_ActionUnImport.h"
#include "UT_CharString.h"

// "nodeimportparm" (and "nodeunimportparm" when it re-imports): takes over
// a parameter of the source node as an extra parameter listed under an
// entry name. Built in code only: it has no text form and no text makes it.
class OP_ActionImport : public OP_ActionUnImport
{
public:
    // Source 0, no entry name.
    explicit OP_ActionImport(int code);
    OP_ActionImport(const MSG_Address &sender, int code, const PRM_Id &parm,
                    const MSG_Address &source, const char *entryName);
    OP_ActionImport(const MSG_Address &sender, int code, const char *parmName,
                    const MSG_Address &source, const char *entryName);
    ~OP_ActionImport() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getEntryName() const { return myEntryName; }
    void setEntryName(const char *name) { myEntryName = name; }

private:
    UT_CharString myEntryName;
};

#endif
