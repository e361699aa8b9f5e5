#ifndef COP_VideoSafe_h
#define COP_VideoSafe_h

#include "COP_Node.h"

class OP_Operator;

// Limits colours to what NTSC or PAL video carries, by reducing their
// intensity or their saturation.
class COP_VideoSafe : public COP_Node
{
public:
    COP_VideoSafe(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_VideoSafe() override;

    // One video-safe step. COP error 7 when a parameter cannot be
    // evaluated or lies outside its menu.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
