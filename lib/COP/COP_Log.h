#ifndef COP_Log_h
#define COP_Log_h

#include "COP_Node.h"

#include <vector>

class PRM_DeclList;
class UT_Value;

// The base of the linear-to-log and log-to-linear nodes: five film
// conversion parameters with a master value and one value per colour
// channel, their reading, and the rule that enables them.
class COP_Log : public COP_Node
{
public:
    COP_Log(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Log() override;

    // The master values while the node type uses them; the channel values
    // too, as many as input 0 has channels. Never reports.
    void updateParmFlags() override;

    // True while the node type uses the film parameters.
    virtual bool usesLogParms() = 0;

    // The five parameters at the context's frame, one value per member
    // (master, red, green, blue). The 10-bit reference values come out
    // divided by 65535. False with a parameter error when one cannot be
    // evaluated.
    bool getLogParms(const IM_Context &context, std::vector<float> &blacks,
                     std::vector<float> &whites, std::vector<UT_Value> &linearWhites,
                     std::vector<UT_Value> &displayGammas, std::vector<UT_Value> &filmGammas);

    // Appends the five film parameter groups.
    static void addLogParms(PRM_DeclList *list);
};

#endif
