#ifndef COP_FlipFlop_h
#define COP_FlipFlop_h

#include "COP_Node.h"

class OP_Operator;

// Turns its input a quarter turn, then mirrors it left-right, then
// top-bottom, each step switched by its own toggle; with every toggle off
// it passes its input through.
class COP_FlipFlop : public COP_Node
{
public:
    COP_FlipFlop(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_FlipFlop() override;

    // "rotate", "fliph" and "flipv" at the frame; COP error 7 when one
    // cannot be evaluated.
    bool getToggles(bool &rotate, bool &flipH, bool &flipV, const UT_Frame &frame);
    // An IM_Rotate90, IM_FlipH and IM_FlipV for the toggles that are on,
    // each mirrored about the frame as the earlier steps left it. Input 0's
    // own step when no toggle is on or the toggles or the input's size
    // cannot be had.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // For output 0 of an enabled node: width and height exchanged while
    // "rotate" is on.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
