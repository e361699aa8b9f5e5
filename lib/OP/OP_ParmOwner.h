#ifndef OP_ParmOwner_h
#define OP_ParmOwner_h

#include "PRM_Owner.h"

#include <vector>

class OP_Parameters;

// How a node takes part in a parameter group: the parameters call it back
// for changes, undo, naming and expression evaluation, and it hands each
// call to its node. It also keeps the group's parameters that hold an
// expression. Without a node every operation does nothing.
class OP_ParmOwner : public PRM_Owner
{
public:
    explicit OP_ParmOwner(OP_Parameters *node) : myNode(node) {}
    ~OP_ParmOwner() override;

    OP_Parameters *getNode() const { return myNode; }

    void parmChanged(PRM_Base *parm, int kind, int detail, const UT_FrameRange &range) override;
    void listChanged(PRM_Base *parm, int kind, unsigned arg1, unsigned arg2,
                     unsigned arg3) override;
    void saveFlagUndo(PRM_Base *parm, unsigned flag, bool state) override;
    void saveUndo(PRM_Base *parm, int kind, const UT_Frame &time) override;
    void saveListUndo(PRM_Base *parm, int kind, unsigned arg1, unsigned arg2,
                      unsigned arg3) override;
    // Rewrites the references "node path:old name" to the new name. A node
    // without a group has nothing that could refer to it.
    void parmRenamed(const char *oldName, const char *newName) override;
    void getNodeName(UT_CharString &out) override;
    void getNodePath(UT_CharString &out) override;
    const char *getRootName() override;
    PRM_ParmGroup *getParmGroup() override;
    PRM_ParmFinder *createParmFinder() override;
    bool getAddress(MSG_Address &out) override;
    bool hasExpressionParms() override { return !myExprParms.empty(); }
    const std::vector<PRM_Base *> &getExpressionParms() override { return myExprParms; }
    XPR_EvalContext *getExprContext() override;

private:
    void keepExpression(PRM_Base *parm);
    // Whether a list change leaves a list known to hold no expression
    // without one, so that its entries need not all be asked again.
    bool staysPlain(PRM_Base *parm, int kind, unsigned id) const;

    OP_Parameters *myNode;
    std::vector<PRM_Base *> myExprParms;
    // Lists found without an expression by their last full check, with no
    // change since that could have given them one.
    std::vector<const PRM_Base *> myPlain;
};

#endif
