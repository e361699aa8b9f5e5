#ifndef COP_Emboss_h
#define COP_Emboss_h

#include "COP_Node.h"

class OP_Operator;

// Lights its first input as a relief whose slopes in x and y the second,
// two-channel input gives, with ambient, diffuse and specular shading of
// the selected channels.
class COP_Emboss : public COP_Node
{
public:
    COP_Emboss(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Emboss() override;

    // One IM_Emboss on the image and slope steps. COP error 7 for a
    // parameter that cannot be evaluated.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
