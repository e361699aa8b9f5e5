#ifndef EPLE_ParmImport_h
#define EPLE_ParmImport_h

#include "EPLE_Parm.h"

class OP_Node;

// An imported-parameter entry: a parameter of a node inside the group,
// shown as "<node> - <parameter>" after the name.
class EPLE_ParmImport : public EPLE_Parm
{
public:
    EPLE_ParmImport(EPLE_State *state, const char *name, OP_Node *source,
                    const PRM_Id &sourceParm, bool existing, const PRM_Id &parm,
                    UI_Value *nameWidth);
    ~EPLE_ParmImport() override;

    OP_Node *getSource() const { return mySource; }
    const PRM_Id &getSourceParm() const { return mySourceParm; }
    UI_Value *getSourceLabel() const { return mySourceLabel; }

    void describe(EPLE_Changes::Entry &out) const override;

protected:
    void buildContents() override;

private:
    OP_Node *mySource;
    PRM_Id mySourceParm;
    UI_Value *mySourceLabel;
};

#endif
