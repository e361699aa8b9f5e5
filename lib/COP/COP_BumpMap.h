#ifndef COP_BumpMap_h
#define COP_BumpMap_h

#include "COP_Node.h"
#include "PRM_Name.h"

class OP_Operator;

// Shades its input as a relief: the slopes of one of its channels, read as
// a height field, sampled on a circle of the radius.
class COP_BumpMap : public COP_Node
{
public:
    COP_BumpMap(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_BumpMap() override;

    // One bump-map step; a low-quality context always takes 3 samples,
    // point sampled.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The channel items of input 0 of the node at the address (red, green,
    // blue and alpha when it has no image).
    static void buildChannelMenu(PRM_NameList &items, const MSG_Address *address,
                                 const char *path);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
