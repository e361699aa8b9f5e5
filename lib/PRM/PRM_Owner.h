#ifndef PRM_Owner_h
#define PRM_Owner_h

#include <vector>

class MSG_Address;
class PRM_Base;
class PRM_ParmFinder;
class PRM_ParmGroup;
class UT_CharString;
class UT_Frame;
class UT_FrameRange;
class XPR_EvalContext;

// What a parameter expects of the objects that own it. A parameter asks its
// first owner single questions (names, group, address, expression context)
// and its undo requests, and tells every owner, in order, about each change
// after it was made. The owner outlives its parameters.
class PRM_Owner
{
public:
    virtual ~PRM_Owner();

    // A change of kind 0 to 4 or 12 to 17 was made (a dependency change
    // arrives as kind 0). Afterwards the parameter is in the owner's list of
    // parameters with expressions exactly when its hasExpression() is true.
    virtual void parmChanged(PRM_Base *parm, int kind, int detail,
                             const UT_FrameRange &range) = 0;
    // The same for the list kinds 6 to 11 and 18.
    virtual void listChanged(PRM_Base *parm, int kind, unsigned arg1, unsigned arg2,
                             unsigned arg3) = 0;
    // Records, before the change, that the flag had this state.
    virtual void saveFlagUndo(PRM_Base *parm, unsigned flag, bool state) = 0;
    // Records the parameter's present value before it changes, inside or
    // outside an open undo block.
    virtual void saveUndo(PRM_Base *parm, int kind, const UT_Frame &time) = 0;
    // Records the undo of a list change before it is made.
    virtual void saveListUndo(PRM_Base *parm, int kind, unsigned arg1, unsigned arg2,
                              unsigned arg3) = 0;
    // Tells the parameters that depend on one of this owner's parameters
    // that its name changed.
    virtual void parmRenamed(const char *oldName, const char *newName) = 0;

    virtual void getNodeName(UT_CharString &out) = 0;
    // Appends "/", the names of the networks above the owner and its own
    // name, joined by "/".
    virtual void getNodePath(UT_CharString &out) = 0;
    // The name of the topmost node of the owner's chain of parents; null
    // when the owner has no node.
    virtual const char *getRootName() = 0;
    virtual PRM_ParmGroup *getParmGroup() = 0;
    // A new finder that the caller deletes, or null.
    virtual PRM_ParmFinder *createParmFinder() = 0;
    // False when the owner has no node; out is then untouched.
    virtual bool getAddress(MSG_Address &out) = 0;
    virtual bool hasExpressionParms() = 0;
    virtual const std::vector<PRM_Base *> &getExpressionParms() = 0;
    // Made on first use and kept; parameters cannot be evaluated without.
    virtual XPR_EvalContext *getExprContext() = 0;
};

// The owners of one parameter set, shared by all its parameters.
typedef std::vector<PRM_Owner *> PRM_OwnerList;

#endif
