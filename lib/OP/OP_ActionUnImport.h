#ifndef OP_ActionUnImport_h
#define OP_ActionUnImport_h

#include "OP_ActionParm.h"

// "nodeunimportparm": withdraws an extra parameter that the node took over
// from another node, the source. Built in code as an undo record; its text
// serves printing only:
//     op_action nodeunimportparm {blur.size} 14
class OP_ActionUnImport : public OP_ActionParm
{
public:
    // Source 0.
    explicit OP_ActionUnImport(int code);
    OP_ActionUnImport(const MSG_Address &sender, int code, const PRM_Id &parm,
                      const MSG_Address &source);
    OP_ActionUnImport(const MSG_Address &sender, int code, const char *parmName,
                      const MSG_Address &source);
    ~OP_ActionUnImport() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the parameter name and the source address.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getSource() const { return mySource; }
    void setSource(const MSG_Address &source) { mySource = source; }

private:
    MSG_Address mySource;
};

#endif
