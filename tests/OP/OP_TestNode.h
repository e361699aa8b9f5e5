#ifndef OP_TestNode_h
#define OP_TestNode_h

#include "OP_Node.h"
#include "PRM_Decl.h"

#include <string>
#include <vector>

class PRM_Parm;

// A node: it keeps the ranges it was made out of date over ("start-last"
// each). Its cook adds one step whose operation passes input 0's image on
// (or, without inputs, makes an image of the node's size and depth) and
// counts the cooks.
class OP_TestNode : public OP_Node
{
public:
    using OP_Node::OP_Node;
    bool reloadFromText(const char *) override { return false; }
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;
    // The ranges joined by ", ", and forgotten.
    std::string takeOutOfDate();

    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // Without inputs, the image size scaled by the context.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    int getCookCount() const { return myCooks; }
    // What a node without inputs makes.
    void setImage(int width, int height, int depth)
    {
        myWidth = width;
        myHeight = height;
        myDepth = depth;
    }
    // Cook fails (null) while set.
    void setFailCook(bool fail) { myFailCook = fail; }
    // Each cook adds the warning while it is set (not empty).
    void setCookWarning(const std::string &text) { myCookWarning = text; }

    // A creator's function.
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op)
    {
        return new OP_TestNode(name, parent, op);
    }

private:
    std::vector<std::string> myOutOfDate;
    int myCooks = 0;
    int myWidth = 8;
    int myHeight = 4;
    int myDepth = 0;
    bool myFailCook = false;
    std::string myCookWarning;
};

// Gives the parameter a curve whose whole range is the expression.
void OPsetExpression(PRM_Parm *parm, const char *text);

// The animated float "size", 10 by default, that test node types declare.
PRM_Decl OPsizeDecl();

#endif
