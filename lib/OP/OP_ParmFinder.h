#ifndef OP_ParmFinder_h
#define OP_ParmFinder_h

#include "PRM_ParmFinder.h"

#include <vector>

class OP_Node;
class UT_CharString;
class UT_Value;

// Finds the parameters that expressions refer to, by node path below the
// project's top network and dotted parameter name.
class OP_ParmFinder : public PRM_ParmFinder
{
public:
    // The root is not owned.
    explicit OP_ParmFinder(OP_Node *root) : myRoot(root) {}
    ~OP_ParmFinder() override;

    PRM_Base *findParm(const XPR_NodeParm &ref) override;

    // The texts of the items joined by "." ("a", "b" give "a.b"); items
    // that are no text count as empty.
    static void joinNames(const std::vector<UT_Value> &items, UT_CharString &out);

private:
    OP_Node *myRoot;
};

#endif
