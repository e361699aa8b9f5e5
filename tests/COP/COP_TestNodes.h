#ifndef COP_TestNodes_h
#define COP_TestNodes_h

// Image node types for tests: a source whose descriptor and sample range
// are set by the test, and a filter that passes its matched inputs on. A
// fixture starts what image nodes need.

#include "COP_Node.h"
#include "COP_Table.h"
#include "IM_ImgDesc.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "UT_ErrorList.h"
#include "UT_FrameRange.h"

#include <gtest/gtest.h>
#include <string>

class COP_TestSource : public COP_Node
{
public:
    using COP_Node::COP_Node;

    void setDesc(const IM_ImgDesc &desc) { myDesc = desc; }
    void setRange(const UT_FrameRange &range) { myRange = range; }

    bool computeInfo(IM_ImgDesc &desc, const IM_Context &) override
    {
        desc = myDesc;
        return true;
    }
    bool computeFullSize(int &width, int &height, const IM_Context &) override
    {
        width = myDesc.getWindow().getWidth();
        height = myDesc.getWindow().getHeight();
        return true;
    }
    bool computeSampleRange(UT_FrameRange &range, int, int) override
    {
        range = myRange;
        return true;
    }
    // One step making an image of the descriptor.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

private:
    IM_ImgDesc myDesc{IM_Region(64, 32), 0, 4};
    UT_FrameRange myRange{UT_Frame(1.0f), UT_Frame(100.0f)};
};

// Takes 1 to 4 inputs (operator "filter"); cooks nothing of its own.
class COP_TestFilter : public COP_Node
{
public:
    using COP_Node::COP_Node;
};

// The creator of a test node type, for an OP_Creator.
template <class T>
OP_Node *
COPmakeTestNode(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new T(name, parent, op);
}

// Adds a creator to the image node table in place of one of the same name
// (a built-in type), which the table deletes: no node of it may exist.
inline void
COPreplaceType(OP_Creator *creator)
{
    COP_Table::get()->add(creator);
}

// Adds a type of test node T to the image node table: an operator of the
// name, label, port counts and flags, without parameters.
template <class T>
void
COPaddTestType(const char *name, const char *label, int minInputs, int maxInputs,
               int minOutputs, int maxOutputs, unsigned flags = 0)
{
    COPreplaceType(new OP_Creator(&COPmakeTestNode<T>,
                                  new OP_Operator(name, label, nullptr, nullptr, "", minInputs,
                                                  maxInputs, minOutputs, maxOutputs, flags),
                                  nullptr));
}

// Starts (stops) commands, parameters, the node module and the image-node
// layer, for fixtures that start the message system themselves.
void COPstartNodeLayer();
void COPstopNodeLayer();

// Starts the message system, commands, parameters, the node module and the
// image-node layer; an error list is pushed for the test.
class COP_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The messages reported since the last call, joined by "\n".
    std::string errors();

    UT_ErrorList myErrors;
};

#endif
