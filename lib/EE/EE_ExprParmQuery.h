#ifndef EE_ExprParmQuery_h
#define EE_ExprParmQuery_h

#include "EE_ExprQuery.h"

#include "UT_CharString.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class OP_Node;
class PRM_Base;
class PRM_List;

// The numeric parameters of one node by reference name, in ascending order,
// leaving out the edited parameter, the parameters that depend on it and
// those that do not evaluate to a number; the node's extra parameters
// follow without those exclusions.
class EE_ExprParmQuery : public EE_ExprQuery
{
public:
    // Neither is owned.
    EE_ExprParmQuery(UI_Value *value, OP_Node *node, PRM_Base *edited);
    ~EE_ExprParmQuery() override;

    OP_Node *getNode() const { return myNode; }
    int getNumRows() override;
    const char *getColumnLabel(int column) override;
    const char *getEntry(int column, int row) override;

private:
    void collect();
    // Enters the list's numeric parameters under the enclosing names.
    void walk(PRM_List *list);
    // The parameters that depend on the edited one, directly or through
    // others: a reference to any of them would close a loop.
    void collectDependents();

    OP_Node *myNode;
    PRM_Base *myEdited;
    std::map<std::string, PRM_Base *> myParms;
    std::set<const PRM_Base *> myDependents;
    std::vector<std::string> myStack;
};

#endif
