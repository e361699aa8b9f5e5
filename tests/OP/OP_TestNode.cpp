/*
 * Implements a test node whose cook adds one step to a process list, along with helpers that give
 * a parameter an expression and declare a "size" parameter. A cook first gets the steps of its
 * inputs and then puts a TestOp behind them, so connected nodes build a chain of steps. The
 * out-of-date texts pile up across calls until takeOutOfDate empties them.
 */
#include "OP_TestNode.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "OP_CookWarnings.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <cmath>
#include <cstdio>

void
OP_TestNode::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    // %g prints at most six significant digits and drops trailing zeros, so a range from 1 to 10
    // is kept as "1-10" and two numbers fit the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%g-%g", double(float(range.getStart())),
                  double(float(range.getLast())));
    myOutOfDate.push_back(text);
    OP_Node::setOutOfDate(range, stamp);
}

std::string
OP_TestNode::takeOutOfDate()
{
    std::string all;
    for (size_t i = 0; i < myOutOfDate.size(); ++i)
        all += (i ? ", " : "") + myOutOfDate[i];
    myOutOfDate.clear();
    return all;
}

namespace {

// Passes input 0's image on, or makes an image of a given descriptor when
// it has no input; it computes nothing.
class TestOp : public IM_Op
{
public:
    TestOp(int inputs, const IM_ImgDesc &made) : myInputs(inputs), myMade(made) {}
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (int(inputs.size()) != myInputs)
            return false;
        result = myInputs ? inputs[0] : myMade;
        return true;
    }
    int getNumInputs() const override { return myInputs; }

private:
    int myInputs;
    IM_ImgDesc myMade;
};

} // namespace

EXEC_ProcessNode *
OP_TestNode::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    ++myCooks;
    if (!myCookWarning.empty())
        OP_CookWarnings::add(myCookWarning.c_str());
    // The count and the warning come first, so a cook that is made to fail is still counted and
    // still warns.
    if (myFailCook)
        return nullptr;
    std::vector<EXEC_ProcessNode *> inputs;
    for (unsigned i = 0; i < getNumInputs(); ++i)
    {
        EXEC_ProcessNode *input = getInputOp(i, context, list);
        if (!input)
            return nullptr;
        inputs.push_back(input);
    }
    auto *op = new TestOp(int(inputs.size()),
                          IM_ImgDesc(IM_Region(myWidth, myHeight), myDepth, 4));
    EXEC_ProcessNode *step = list.addOp(op, inputs);
    // Drops the reference that came with new; op must not be used below this line.
    IM_Op::decRef(op);
    step->addNotifyAddress(getAddress());
    cacheStep(step, context, true);
    return step;
}

void
OPsetExpression(PRM_Parm *parm, const char *text)
{
    FC_Curve curve(UT_Value::FLOAT);
    // The two keys create segment 0, from 1 to 100, which must exist before setSegment puts the
    // expression in it.
    curve.setKey(UT_Value(0.0f), 1.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(0.0f), 100.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setSegment(0, new FC_Expression(text));
    parm->setCurve(curve, true, true);
}

PRM_Decl
OPsizeDecl()
{
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"), PRM_DeclDefault(10.0f),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

bool
OP_TestNode::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (getNumInputs())
        return OP_Node::computeFullSize(width, height, context);
    // Rounds to the nearest pixel: width 8 at scale 0.3 is 2.4, plus 0.5 is 2.9, and floor gives
    // 2.
    width = int(std::floor(myWidth * context.getScaleX() + 0.5f));
    height = int(std::floor(myHeight * context.getScaleY() + 0.5f));
    return true;
}
