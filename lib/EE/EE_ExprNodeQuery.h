#ifndef EE_ExprNodeQuery_h
#define EE_ExprNodeQuery_h

#include "EE_ExprQuery.h"

#include <string>

#include <vector>

class OP_Node;

// The paths of every node of a group network, nested groups included, in
// ascending order; collected once, on the first count question.
class EE_ExprNodeQuery : public EE_ExprQuery
{
public:
    // The network is not owned; null lists nothing.
    EE_ExprNodeQuery(UI_Value *value, OP_Node *network);
    ~EE_ExprNodeQuery() override;
    int getNumRows() override;
    const char *getColumnLabel(int column) override;
    const char *getEntry(int column, int row) override;

private:
    void collect(OP_Node *network, const std::string &parent);

    OP_Node *myNetwork;
    std::vector<std::string> myPaths;
    bool myCollected = false;
};

#endif
